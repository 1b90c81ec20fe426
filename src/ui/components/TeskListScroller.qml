import QtQuick

// What the scrolling lists share: the screen's position request moves the list there, at once or
// with the half-second ease-out, kept within the list's bounds.
NumberAnimation {
    id: scroller

    // The ListView or GridView it moves; lay it out first (forceLayout) so the bounds are current.
    property Flickable view: null

    function place(position) {
        const top = view.originY - view.topMargin
        const bottom = Math.max(top, view.originY + view.contentHeight + view.bottomMargin - view.height)
        return Math.min(Math.max(top + position, top), bottom)
    }

    function scrollTo(position, animated) {
        stop()
        if (animated) {
            to = place(position)
            start()
        } else {
            view.contentY = place(position)
        }
    }

    target: view
    property: "contentY"
    duration: 500
    easing.type: Easing.OutCubic
}
