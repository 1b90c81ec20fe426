import QtQuick
import Mirabind

// The cards of the list one page each, swiped sideways; the page that settles is the card shown.
ListView {
    id: pager

    required property ScreenCardDetail screen

    function settledPage() { return indexAt(contentX + width / 2, height / 2) }
    function showPage(page) {
        forceLayout()
        positionViewAtIndex(page, ListView.Beginning)
    }

    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.HorizontalFlick
    model: screen.pagerModel
    reuseItems: true
    onMovementEnded: screen.onPageChanged(settledPage())

    // Delegates reach the file's root by id; qmllint 6.4 cannot follow ids into them.
    // qmllint disable unqualified
    delegate: CardDetailRendererView {
        required property var record

        pictures: pager.screen.pictures
        rowData: record
        onTriggered: pager.screen.onPageTriggered()
    }
    // qmllint enable unqualified
}
