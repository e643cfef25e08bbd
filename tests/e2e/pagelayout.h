#ifndef PONTREL_E2E_PAGELAYOUT_H
#define PONTREL_E2E_PAGELAYOUT_H

// Where an operator clicks, in window coordinates.
//
// With no window manager the 640 x 480 window sits at 0,0 of the screen, so
// window and screen coordinates agree. Each page fills a Pane whose 12 px
// padding is the same on every side, so the centre of a page's root item is
// the centre of the window, and the pages place their controls by offsets
// from that centre.

#include <QPoint>

namespace PageLayout {

constexpr int windowWidth = 640;
constexpr int windowHeight = 480;

constexpr QPoint fromCentre(int dx, int dy)
{
    return QPoint(windowWidth / 2 + dx, windowHeight / 2 + dy);
}

// A text field or combo box in the right-hand column of a two-column grid
// centred on the page: the fields are 160 px wide and the label column takes
// what it needs, so the fields reach past the grid's nominal right edge. A
// point 16 px inside that edge lies on the field whatever the label width.
constexpr int fieldColumnX(int gridWidth)
{
    return windowWidth / 2 + gridWidth / 2 - 16;
}

// Row r of such a grid: rows of rowHeight with the layout's 5 px spacing,
// starting at the grid's top edge (rows that need more than the grid's
// height run on below it).
constexpr int gridRowY(int gridCentreDy, int gridHeight, int rowHeight, int row)
{
    return windowHeight / 2 + gridCentreDy - gridHeight / 2 + row * (rowHeight + 5) + rowHeight / 2;
}

namespace MainView {
constexpr QPoint loadButton = fromCentre(0, 44);
constexpr QPoint continueButton = fromCentre(0, 106);
} // namespace MainView

namespace MachinePage {
// Grid 272 x 57 at -76, rows at least 40 high.
constexpr QPoint location(fieldColumnX(272), gridRowY(-76, 57, 40, 0));
constexpr QPoint hostname(fieldColumnX(272), gridRowY(-76, 57, 40, 1));
constexpr QPoint dhcp = fromCentre(57, -7);
constexpr QPoint nvidia = fromCentre(58, 21);
constexpr QPoint rocketPort = fromCentre(58, 49);
constexpr QPoint infinity = fromCentre(57, 77);
constexpr QPoint backButton = fromCentre(-93, 120);
constexpr QPoint continueButton = fromCentre(94, 120);
} // namespace MachinePage

namespace InstallPage {
constexpr QPoint partition = fromCentre(69, -77);
constexpr QPoint allDisk = fromCentre(38, -25);
constexpr QPoint journaling = fromCentre(43, 35);
constexpr QPoint bootloader = fromCentre(-61, 73);
constexpr QPoint backButton = fromCentre(-93, 120);
constexpr QPoint continueButton = fromCentre(94, 120);
} // namespace InstallPage

namespace AccountPage {
// Grid 260 x 56 at -64, rows 30 high.
constexpr QPoint name(fieldColumnX(260), gridRowY(-64, 56, 30, 0));
constexpr QPoint password(fieldColumnX(260), gridRowY(-64, 56, 30, 1));
constexpr QPoint logInAutomatically = fromCentre(0, -10);
constexpr QPoint requirePassword = fromCentre(0, 13);
constexpr QPoint vnc = fromCentre(-83, 50);
// Grid 230 x 29 at 78, one row 30 high.
constexpr QPoint vncPassword(fieldColumnX(230), windowHeight / 2 + 78);
constexpr QPoint backButton = fromCentre(-93, 120);
constexpr QPoint continueButton = fromCentre(94, 120);
} // namespace AccountPage

// Qt's own file dialog, a window of its own at 0,0: its file list starts
// under a 20 px header at y 46 and has rows 20 px high; the name column
// starts at x 84.
namespace FileDialog {
constexpr QPoint fileRow(int row)
{
    return QPoint(134, 75 + row * 20);
}
} // namespace FileDialog

// Outside the window, so that nothing is hovered while the screen is compared.
constexpr QPoint awayFromWindow(1000, 1000);

} // namespace PageLayout

#endif
