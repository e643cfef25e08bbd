#!/bin/sh
# Installs everything that building, running and testing the installer need.
# Safe to run again. Run as root on Debian 12.
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    build-essential cmake clang-format \
    qtbase5-dev qtdeclarative5-dev qtquickcontrols2-5-dev \
    qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-controls \
    qml-module-qtquick-dialogs qml-module-qtquick-window2 qml-module-qtquick-layouts \
    qml-module-qt-labs-folderlistmodel qml-module-qt-labs-settings \
    qt5-image-formats-plugins qml-module-qttest \
    xvfb xauth xdotool x11-utils libxcb1-dev imagemagick util-linux sed locales
