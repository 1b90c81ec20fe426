import QtQuick
import Mirabind

// The root and its layers, bottom to top: the drawer container with the screen navigator in it,
// the pop-up layer and the loading overlay (which the application raises over each other). The
// application sizes and fills them once it starts.
Mirabind {
    id: app

    drawersLayer: drawers
    navigatorLayer: navigator
    popUpsLayer: popUps
    loadingLayer: loading

    Rectangle {
        anchors.fill: parent
        color: TeskColor.WHITE
    }

    ScreenDrawersView {
        id: drawers

        ScreenNavigator {
            id: navigator
        }
    }

    TeskModalContainer {
        id: popUps
    }

    LoadingOverlay {
        id: loading

        visible: false
    }
}
