import QtQuick 2.7
import QtQuick.Controls 2.2

Item {
    id: installSettingsPage
    objectName: "installSettingsPage"

    // Stored answers come back from the file as text, answers of this run as
    // numbers: compare loosely so that "2" and 2 both count as checked.
    function convertCheckedStateToChecked(checkedState) {
        return checkedState == 2
    }

    function convertCheckedToCheckedState(checked) {
        return checked ? 2 : 0
    }

    Label {
        text: "Installation Settings"
        font.pointSize: 12
        font.bold: true
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 1
        anchors.verticalCenterOffset: -120
    }

    Container {
        objectName: "partitionToolTipArea"
        width: 382
        height: 54
        z: 1
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 32
        anchors.verticalCenterOffset: -69
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Using the Pontrel defaults automatically installs a boot loader and disables file journaling")
    }

    CheckBox {
        id: partition
        objectName: "partition"
        text: qsTr("Partition the hard drive using Pontrel defaults")
        width: 456
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 69
        anchors.verticalCenterOffset: -77
        checked: convertCheckedStateToChecked(Settings.value("InstallSettings/PartitionCheck", Qt.Unchecked))

        // The all-disk answer only ever stands beside the default partitioning.
        onClicked: useAllHardDiskCheckBox.checked =
                   convertCheckedStateToChecked(useAllHardDiskCheckBox.isAllDiskChecked())

        Label {
            text: qsTr("Only for systems with a single hard drive")
            width: 268
            height: 17
            x: 48
            y: 23
        }
    }

    Container {
        objectName: "allDiskToolTipArea"
        width: 393
        height: 59
        z: 2
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 38
        anchors.verticalCenterOffset: -11
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: toolTipDelay
        ToolTip.text: qsTr("Use all disk space on hard drive for installation\nIMPORTANT: This erases and reformats the entire hard disk")
    }

    CheckBox {
        id: useAllHardDiskCheckBox
        objectName: "useAllHardDiskCheckBox"
        text: qsTr("Use all available hard disk space")
        width: 393
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 38
        anchors.verticalCenterOffset: -25
        enabled: partition.checked
        checked: convertCheckedStateToChecked(isAllDiskChecked())

        // Reads the stored answer anew at each call, so that ticking the
        // partition box again brings back what was saved, not a stray tick.
        function isAllDiskChecked() {
            var stored = Settings.value("InstallSettings/AllDiskCheck", Qt.Unchecked)
            return convertCheckedStateToChecked(stored) && partition.checked && enabled ? 2 : 0
        }

        Label {
            text: qsTr("This erases and reformats the entire hard drive")
            width: 493
            height: 17
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 97
            anchors.verticalCenterOffset: 23
        }
    }

    CheckBox {
        id: journaling
        objectName: "journaling"
        text: qsTr("Disable journaling on all partitions")
        width: 404
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: 43
        anchors.verticalCenterOffset: 35
        checked: convertCheckedStateToChecked(Settings.value("InstallSettings/JournalingCheck", Qt.Unchecked))
        ToolTip {
            visible: journaling.hovered
            delay: toolTipDelay
            text: qsTr("Disable file system journaling for all partitions (recommended), \nbecause it can interfere with Pontrel writing data")
        }
    }

    CheckBox {
        id: bootload
        objectName: "bootload"
        text: qsTr("Install a bootloader")
        width: 195
        height: 22
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -61
        anchors.verticalCenterOffset: 73
        checked: convertCheckedStateToChecked(Settings.value("InstallSettings/BootloadCheck", Qt.Unchecked))
        ToolTip {
            visible: bootload.hovered
            delay: toolTipDelay
            text: qsTr("If the hard disk already has a boot partition, leave unchecked\nIMPORTANT: For machines with more than one hard disk, a boot partition \nis not needed on each disk, but only on the primary disk")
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

        onClicked: {
            Settings.beginGroup("InstallSettings")
            Settings.setValue("PartitionCheck", convertCheckedToCheckedState(partition.checked))
            Settings.setValue("AllDiskCheck", convertCheckedToCheckedState(useAllHardDiskCheckBox.checked))
            Settings.setValue("JournalingCheck", convertCheckedToCheckedState(journaling.checked))
            Settings.setValue("BootloadCheck", convertCheckedToCheckedState(bootload.checked))
            Settings.endGroup()
            Settings.readInstallChoices(convertCheckedToCheckedState(partition.checked),
                                        convertCheckedToCheckedState(useAllHardDiskCheckBox.checked),
                                        convertCheckedToCheckedState(journaling.checked),
                                        convertCheckedToCheckedState(bootload.checked))
            stack.push(accountSettings)
            focus = false
        }
    }
}
