import QtQuick 2.7
import QtQuick.Controls 2.2
import QtQuick.Dialogs 1.2

Item {
    id: mainViewPage
    objectName: "mainViewPage"

    property bool fileFound: false
    property bool continueWithPrevSettings: true
    property bool inConfigFolder: false

    readonly property string configFolder: "/pontrel_installer_config"

    Image {
        objectName: "logo"
        source: "pontrel.tif"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -50
    }

    Button {
        id: load_config_btn
        objectName: "load_config_btn"
        text: qsTr("Load configuration from file")
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 44

        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Create a new or load an existing configuration")

        onClicked: {
            if (Settings.getTextColor() === "")
                Settings.setTextColor(status.color)
            var normalColor = Settings.getTextColor()
            Settings.checkForDirectory()
            Settings.destroySettings()
            fileFound = false
            status.text = qsTr("Choosing...")
            status.color = normalColor
            continueWithPrevSettings = false
            inConfigFolder = false
            fileDialogItem().open()
        }
    }

    Button {
        id: continue_btn
        objectName: "continue_btn"
        text: continueWithPrevSettings ? qsTr("Continue with most recently used settings")
                                       : qsTr("Continue")
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 106

        onClicked: {
            if (!fileFound)
                Settings.createSettings((fileDialogItem().shortcuts.home + configFolder
                                         + "/lastused.ini").substring(7))
            stack.push(machineSettings)
            focus = false
        }
    }

    // Qt builds a FileDialog's whole QML implementation (its window, folder
    // model and settings) as soon as it is declared, which delays the first
    // frame; it is made on first use instead (a Load press, or Continue, which
    // takes the home folder's URL from it) and then kept. Not with a Loader:
    // what a Loader makes sees the Loader's own `status` in place of the
    // status line.
    property QtObject madeFileDialog: null

    function fileDialogItem() {
        if (!madeFileDialog)
            madeFileDialog = fileDialogComponent.createObject(mainViewPage)
        return madeFileDialog
    }

    Component {
        id: fileDialogComponent

        FileDialog {
            id: fileDialog
            objectName: "fileDialog"
            title: "Please choose an existing or new settings file"
            folder: shortcuts.home + configFolder
            selectExisting: false
            nameFilters: ["IniFormat (*.ini)"]
            selectedNameFilter: "IniFormat"
            visible: false

            // Only a file right in the configuration folder counts as in it:
            // the back end opens the file of that name there, so a file in a
            // folder below would be reported as chosen while another one is
            // opened.
            function truncatePathName(str) {
                if (str.substring(0, str.lastIndexOf("/")) === shortcuts.home + configFolder)
                    inConfigFolder = true
                return str.substring(7)
            }

            function checkIni() {
                var path = truncatePathName(fileUrl.toString())
                if (path.slice(-4) !== ".ini")
                    path += ".ini"
                return path
            }

            function checkPermission(str) {
                var writable = Settings.isFileWritable(str)
                var readable = Settings.isFileReadable(str)
                if (!writable && !readable)
                    status.text = "Error: " + str + " is not writable or readable."
                else if (!writable)
                    status.text = "Error: " + str + " is not writable."
                else if (!readable)
                    status.text = "Error: " + str + " is not readable."
                else if (!inConfigFolder)
                    status.text = "Error: File selected must be in \""
                            + (shortcuts.home + configFolder).substring(7) + "\""
                else {
                    status.text = "Configuration chosen: " + str
                    return true
                }

                continueWithPrevSettings = true
                if (!Qt.colorEqual(status.color, "red")) {
                    Settings.setTextColor(status.color)
                    status.color = "red"
                }
                return false
            }

            onAccepted: {
                var path = checkIni()
                if (checkPermission(path)) {
                    Settings.createSettings(path)
                    fileFound = true
                }
            }

            onRejected: {
                status.text = qsTr("No configuration chosen: will use most recently used settings.")
                continueWithPrevSettings = true
            }
        }
    }

    TextField {
        id: status
        objectName: "status"
        height: 30
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 0
        leftPadding: 5
        readOnly: true
        activeFocusOnPress: false
        text: qsTr("No configuration chosen: will use most recently used settings.")

        // The text the line is built with is no change: setting it while the
        // page is created also signals, and must not start the clearing.
        property bool built: false
        Component.onCompleted: built = true
        onTextChanged: {
            // A new text leaves the line scrolled to its end; a long message
            // must still be read from its first word.
            cursorPosition = 0
            if (built)
                timer.restart()
        }
    }

    // Takes the pointer's hover, so the read-only status line never lights up
    // like something to press.
    Container {
        objectName: "statusShield"
        anchors.fill: status
        z: 1
    }

    Timer {
        id: timer
        objectName: "timer"
        interval: 5000
        repeat: false
        running: false
        onTriggered: status.text = ""
    }
}
