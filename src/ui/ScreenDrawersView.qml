import QtQuick
import Mirabind

// The drawer container's look: the content below, a dim backdrop that closes the drawer when
// tapped, the left drawer sliding in over them, and the strip at the left edge that drags it out.
ScreenDrawers {
    id: drawers

    property real dragPosition: 0
    property bool dragging: false
    readonly property real position: isLeftDrawerOpen ? 1 : dragPosition

    openGestureEdgeSize: 1
    onDragged: function (position) { dragPosition = position }
    onLeftDrawerOpenChanged: dragPosition = 0

    TapSprite {
        id: backdrop

        anchors.fill: parent
        z: 1
        visible: drawers.position > 0
        opacity: drawers.position
        onTapped: drawers.closeLeftDrawer()

        Rectangle {
            anchors.fill: parent
            color: TeskColor.BLACK
            opacity: 0.5
        }
    }

    // The slide follows the position only: the drawer's width arriving at start moves nothing.
    Item {
        id: holder

        property real shownPosition: drawers.position

        z: 2
        width: drawers.leftDrawer ? drawers.leftDrawer.width : 0
        height: drawers.height
        x: -width * (1 - shownPosition)
        visible: shownPosition > 0
        clip: true

        Behavior on shownPosition {
            enabled: !drawers.dragging
            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
        }
    }

    Binding {
        target: drawers.leftDrawer
        property: "parent"
        value: holder
        when: drawers.leftDrawer !== null
    }

    MouseArea {
        id: edge

        property real startX: 0

        z: 3
        width: drawers.openGestureEdgeWidth
        height: drawers.height
        enabled: drawers.drawersEnabled && !drawers.isLeftDrawerOpen
        preventStealing: true
        onPressed: function (mouse) { startX = mouse.x; drawers.dragging = true }
        onPositionChanged: function (mouse) {
            drawers.dragTo((mouse.x - startX) / Math.max(1, holder.width))
        }
        onReleased: function (mouse) {
            drawers.dragging = false
            drawers.endDrag((mouse.x - startX) / Math.max(1, holder.width))
        }
        onCanceled: { drawers.dragging = false; drawers.endDrag(0) }
    }
}
