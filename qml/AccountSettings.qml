import QtQuick 2.7
import QtQuick.Layouts 1.1
import QtQuick.Controls 2.2

Item {
    id: accountSettingsPage
    objectName: "accountSettingsPage"

    // Stored answers come back from the file as text, answers of this run as
    // numbers: compare loosely so that "2" and 2 both count as checked.
    function convertCheckedStateToChecked(checkedState) {
        return checkedState == 2
    }

    function convertCheckedToCheckedState(checked) {
        return checked ? 2 : 0
    }

    Label {
        text: qsTr("Account Settings")
        width: 260
        height: 19
        horizontalAlignment: Text.AlignHCenter
        font.pointSize: 12
        font.bold: true
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -120
    }

    Container {
        objectName: "nameToolTipArea"
        x: 177
        y: 148
        width: 318
        height: 33
        z: 1
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Enter your account name")
    }

    Container {
        objectName: "passwordToolTipArea"
        width: 324
        height: 31
        z: 2
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 19
        anchors.verticalCenterOffset: -42
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Enter your account password")
    }

    GridLayout {
        columns: 2
        width: 260
        height: 56
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -64

        Label {
            id: label
            text: qsTr("Account Name: ")
            horizontalAlignment: Text.AlignHCenter
        }

        TextField {
            id: accountName
            objectName: "accountName"
            text: Settings.value("AccountSettings/AccountName", "")
            Layout.preferredWidth: 160
            Layout.preferredHeight: 30
            Layout.minimumHeight: 30

            // Names the installation keeps for itself.
            function textAcceptable() {
                return text !== "pontreluser" && text !== "tcp" && text !== "root"
            }

            onTextChanged: warning.visible = !textAcceptable()

            // A refused name never leaves the field: it is emptied whenever
            // the field gains or loses focus, and the warning stays up.
            onActiveFocusChanged: {
                if (textAcceptable()) {
                    warning.visible = false
                } else {
                    text = ""
                    warning.visible = true
                }
            }

            ToolTip {
                id: warning
                objectName: "warning"
                // The release that ends a click elsewhere comes after the
                // focus change has shown the warning again, and would close
                // it at once: only Escape and a press outside close it.
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                text: qsTr("Do not use \"pontreluser\", \"tcp\", or \"root\" as the name)")
            }
        }

        Label {
            text: qsTr("Account Password: ")
        }

        TextField {
            id: accountPassword
            objectName: "accountPassword"
            echoMode: TextInput.Password
            placeholderText: qsTr("")
            Layout.preferredWidth: 160
            Layout.preferredHeight: 30
            Layout.minimumHeight: 30
        }
    }

    Container {
        objectName: "loginToolTipArea"
        width: 332
        height: 48
        z: 4
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 9
        anchors.verticalCenterOffset: 3
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Decide whether this user account should automatically login each time the computer is started")
    }

    RadioButton {
        id: logInAutomaticallyRadioButton
        objectName: "logInAutomaticallyRadioButton"
        text: qsTr("Log in automatically")
        width: 308
        height: 22
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -10
        checked: convertCheckedStateToChecked(Settings.value("AccountSettings/LogInAutoCheck", Qt.Unchecked))
    }

    RadioButton {
        id: requirePasswordRadioButton
        objectName: "requirePasswordRadioButton"
        text: qsTr("Require account password to log in")
        width: 308
        height: 22
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 13
        checked: convertCheckedStateToChecked(Settings.value("AccountSettings/ReqPasswordCheck", Qt.Unchecked))
    }

    CheckBox {
        id: vncCheck
        objectName: "vncCheck"
        text: qsTr("Enable VNC")
        width: 141
        height: 40
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -83
        anchors.verticalCenterOffset: 50
        checked: convertCheckedStateToChecked(Settings.value("AccountSettings/VNCCheck", Qt.Unchecked))

        onClicked: {
            vncPasswordTextField.enabled = checked
            vncPasswordTextField.text = ""
        }

        ToolTip {
            visible: vncCheck.hovered
            delay: toolTipDelay
            text: qsTr("Choose whether to enable VNC")
        }
    }

    Container {
        objectName: "vncPasswordToolTipArea"
        width: 289
        height: 32
        z: 5
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 25
        anchors.verticalCenterOffset: 78
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Enter a password for VNC")
    }

    GridLayout {
        columns: 2
        width: 230
        height: 29
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 78

        Label {
            text: qsTr("VNC password: ")
        }

        TextField {
            id: vncPasswordTextField
            objectName: "vncPasswordTextField"
            echoMode: TextInput.Password
            placeholderText: qsTr("")
            enabled: vncCheck.checked
            Layout.preferredWidth: 160
            Layout.preferredHeight: 30
            Layout.minimumHeight: 30
        }
    }

    Button {
        id: back_btn
        objectName: "back_btn"
        text: qsTr("Back")
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -93
        anchors.verticalCenterOffset: 120
        onClicked: {
            stack.pop()
            focus = false
        }
    }

    Button {
        id: continue_btn
        objectName: "continue_btn"
        text: qsTr("Continue")
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 94
        anchors.verticalCenterOffset: 120
        enabled: isContinueEnabled()

        function isContinueEnabled() {
            return accountName.text !== "" && accountName.textAcceptable()
                    && accountPassword.text !== ""
                    && (!vncCheck.checked || vncPasswordTextField.text !== "")
                    && (logInAutomaticallyRadioButton.checked || requirePasswordRadioButton.checked)
        }

        // The end of the wizard: the answers are saved, the kickstart file is
        // prepared and the installation started while the window is hidden.
        onClicked: {
            var autolog = convertCheckedToCheckedState(logInAutomaticallyRadioButton.checked)
            var vnc = convertCheckedToCheckedState(vncCheck.checked)
            Settings.beginGroup("AccountSettings")
            Settings.setValue("AccountName", accountName.text)
            Settings.setValue("LogInAutoCheck", autolog)
            Settings.setValue("ReqPasswordCheck",
                              convertCheckedToCheckedState(requirePasswordRadioButton.checked))
            Settings.setValue("VNCCheck", vnc)
            Settings.endGroup()
            Settings.readAccountChoices(accountName.text, accountPassword.text, autolog, vnc,
                                        vncPasswordTextField.text)
            Settings.updateLastUsed()
            window.visible = false
            Settings.prepareKickstarter()
            window.visible = true
            window.close()
        }
    }

    Label {
        text: qsTr("(required)")
        font.pointSize: 7
        opacity: 0.3
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 211
        anchors.verticalCenterOffset: -69
    }

    Label {
        text: qsTr("(required)")
        font.pointSize: 7
        opacity: 0.3
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 211
        anchors.verticalCenterOffset: -33
    }

    Label {
        text: qsTr("(required)")
        font.pointSize: 7
        opacity: 0.3
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 211
        anchors.verticalCenterOffset: 0
    }

    Label {
        text: qsTr("(required if checked)")
        font.pointSize: 7
        opacity: 0.3
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 236
        anchors.verticalCenterOffset: 78
    }
}
