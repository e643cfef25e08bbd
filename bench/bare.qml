import QtQuick 2.7
import QtQuick.Controls 2.2
import QtQuick.Controls 1.3
import QtQuick.Dialogs 1.2
import QtQuick.Window 2.0
import QtQuick.Layouts 1.1

// The yardstick for the installer's start-up: the same imports as its
// documents and the same fixed window, with nothing in it.
ApplicationWindow {
    title: "Bare Window"
    width: 640
    height: 480
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: true
}
