import QtQuick 2.7
import QtQuick.Layouts 1.1
import QtQuick.Controls 2.2

Item {
    id: machineSettingsPage
    objectName: "machineSettingsPage"

    // Stored answers come back from the file as text, answers of this run as
    // numbers: compare loosely so that "2" and 2 both count as checked.
    function convertCheckedStateToChecked(checkedState) {
        return checkedState == 2
    }

    function convertCheckedToCheckedState(checked) {
        return checked ? 2 : 0
    }

    Label {
        text: qsTr("Machine Settings")
        font.pointSize: 12
        font.bold: true
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -120
    }

    Container {
        objectName: "locationToolTipArea"
        width: 350
        height: 47
        z: 1
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 33
        anchors.verticalCenterOffset: -85
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("This sets up specifics particular to the site, such as the rsync server and yum repository")
    }

    Container {
        objectName: "hostnameToolTipArea"
        width: 351
        height: 44
        z: 2
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 34
        anchors.verticalCenterOffset: -41
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Hostname of the test cell computer")
    }

    GridLayout {
        columns: 2
        columnSpacing: 7
        width: 272
        height: 57
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -76

        Label {
            text: qsTr("Installation Location: ")
        }

        ComboBox {
            id: combobox
            objectName: "combobox"
            model: ["", "Wexmoor Inc.", "Tollivant"]
            currentIndex: Number(Settings.value("MachineSettings/InstallationLocation", 0))
            Layout.preferredWidth: 160
            Layout.minimumHeight: 40
            Layout.fillHeight: true
        }

        Label {
            text: qsTr("Hostname: ")
        }

        TextField {
            id: hostname
            objectName: "hostname"
            placeholderText: qsTr("livecd")
            Layout.preferredWidth: 160
            Layout.minimumHeight: 40
            Layout.fillHeight: true
            ToolTip.visible: hovered
            ToolTip.delay: toolTipDelay
            ToolTip.text: qsTr("Hostname of the test cell computer")
        }
    }

    CheckBox {
        id: dhcp
        objectName: "dhcp"
        text: qsTr("Use DHCP to connect to network")
        width: 356
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 57
        anchors.verticalCenterOffset: -7
        checked: convertCheckedStateToChecked(Settings.value("MachineSettings/DHCPCheck", Qt.Unchecked))
        ToolTip {
            visible: dhcp.hovered
            delay: toolTipDelay
            text: qsTr("Check this box if the network is connected to a DHCP server\nIf unsure whether the network has a DHCP server, \ncheck with the network administrator \nor view the network configuration on a system already connected")
        }
    }

    CheckBox {
        id: nvidia
        objectName: "nvidia"
        text: qsTr("Machine has an Nvidia GPU")
        width: 357
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 58
        anchors.verticalCenterOffset: 21
        checked: convertCheckedStateToChecked(Settings.value("MachineSettings/NvidiaCheck", Qt.Unchecked))
        ToolTip {
            visible: nvidia.hovered
            delay: toolTipDelay
            text: qsTr("")
        }
    }

    CheckBox {
        id: rocket
        objectName: "rocket"
        text: qsTr("Machine has a RocketPort")
        width: 357
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 58
        anchors.verticalCenterOffset: 49
        checked: convertCheckedStateToChecked(Settings.value("MachineSettings/RocketCheck", Qt.Unchecked))
        ToolTip {
            visible: rocket.hovered
            delay: toolTipDelay
            text: qsTr("")
        }
    }

    CheckBox {
        id: inf
        objectName: "inf"
        text: qsTr("Machine has a RocketPort Infinity")
        width: 356
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 57
        anchors.verticalCenterOffset: 77
        checked: convertCheckedStateToChecked(Settings.value("MachineSettings/InfinityCheck", Qt.Unchecked))
        ToolTip {
            visible: inf.hovered
            delay: toolTipDelay
            text: qsTr("")
        }
    }

    Button {
        id: back_btn
        objectName: "back_btn"
        text: qsTr("Back")
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -93
        anchors.verticalCenterOffset: 120
        onClicked: stack.pop()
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
            return combobox.currentIndex !== 0 && hostname.text !== ""
        }

        onClicked: {
            Settings.beginGroup("MachineSettings")
            Settings.setValue("InstallationLocation", combobox.currentIndex)
            Settings.setValue("DHCPCheck", convertCheckedToCheckedState(dhcp.checked))
            Settings.setValue("NvidiaCheck", convertCheckedToCheckedState(nvidia.checked))
            Settings.setValue("RocketCheck", convertCheckedToCheckedState(rocket.checked))
            Settings.setValue("InfinityCheck", convertCheckedToCheckedState(inf.checked))
            Settings.endGroup()
            Settings.readMachineChoices(combobox.currentIndex, hostname.text,
                                        convertCheckedToCheckedState(dhcp.checked),
                                        convertCheckedToCheckedState(nvidia.checked),
                                        convertCheckedToCheckedState(rocket.checked),
                                        convertCheckedToCheckedState(inf.checked))
            stack.push(installSettings)
            focus = false
        }
    }

    Label {
        text: qsTr("(required)")
        font.pointSize: 7
        opacity: 0.3
        anchors.left: parent.left
        anchors.leftMargin: 509
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 220
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -76
    }

    Label {
        text: qsTr("(required)")
        font.pointSize: 7
        opacity: 0.3
        anchors.right: parent.right
        anchors.rightMargin: 69
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: 221
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -31
    }
}
