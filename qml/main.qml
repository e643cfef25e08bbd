import QtQuick 2.7
import QtQuick.Controls 2.2
// Imported after Controls 2 so that ApplicationWindow and StackView are the
// Controls 1 types; Pane exists only in Controls 2.
import QtQuick.Controls 1.3

ApplicationWindow {
    id: window
    objectName: "window"
    title: qsTr("Pontrel Installer")
    width: 640
    height: 480
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: false

    property var toolTipDelay: 1000

    Component.onCompleted: {
        Settings.checkForDirectory()
        visible = true
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: mainView
    }

    Component {
        id: mainView
        Pane { width: parent.width; height: parent.height; MainView { anchors.fill: parent } }
    }

    Component {
        id: machineSettings
        Pane { width: parent.width; height: parent.height; MachineSettings { anchors.fill: parent } }
    }

    Component {
        id: installSettings
        Pane { width: parent.width; height: parent.height; InstallSettings { anchors.fill: parent } }
    }

    Component {
        id: accountSettings
        Pane { width: parent.width; height: parent.height; AccountSettings { anchors.fill: parent } }
    }
}
