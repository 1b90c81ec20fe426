import QtQuick
import QtQuick.Controls.Basic as Basic
import Mirabind

ScreenSeriesDetail {
    id: screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    readonly property real gap: Math.round(stageWidth * 0.06)
    readonly property real panelRadius: Math.round(mb * 0.5)

    Item {
        id: topContainer

        readonly property real yearSize: Math.round(screen.shp * 0.0175)

        width: screen.contentWidth
        height: txtDate.y + txtDate.height + Math.round(screen.mb * 0.25)

        TeskImageLoader {
            id: logo

            y: Math.round(screen.mb * 0.25)
            width: screen.contentWidth
            height: Math.round(screen.shp * 0.09)
            source: screen.logoSource
            cacheIfNotLocal: true
            cacheDirectory: screen.logoCacheDirectory
            textureCache: "logo"
            pictures: screen.pictures
            placeholder: "placeholder"

            TapSprite {
                anchors.fill: parent
                onTapped: screen.onTapLogo()
            }
        }

        Text {
            id: txtDate

            y: logo.y + logo.height - topContainer.yearSize / 2
            width: screen.contentWidth
            horizontalAlignment: Text.AlignHCenter
            text: screen.yearText
            textFormat: Text.PlainText
            color: TeskColor.WHITE
            font: TeskFont.font(screen.yearFace === "" ? TeskFont.Default : screen.yearFace, topContainer.yearSize)
        }

        Item {
            id: btnBack

            width: screen.mb
            height: screen.mb

            Image {
                anchors.centerIn: parent
                height: Math.round(screen.mb * 0.5)
                fillMode: Image.PreserveAspectFit
                sourceSize.height: height
                source: TeskIcons.tinted("icon-back", TeskColor.WHITE)
            }

            TapSprite {
                anchors.fill: parent
                onTapped: screen.onTapBack()
            }
        }
    }

    Item {
        id: gridPanel

        width: screen.contentWidth
        height: screen.contentHeight - topContainer.height
        clip: true

        // Rounded top corners only: the lower corners lie below the panel's edge.
        Rectangle {
            width: parent.width
            height: parent.height + screen.panelRadius
            radius: screen.panelRadius
            color: TeskColor.WHITE
        }

        GridView {
            id: contentList

            anchors.fill: parent
            // Each cell carries the gap on its right and bottom, which also pads the far edges.
            leftMargin: screen.gap
            topMargin: screen.gap
            cellWidth: Math.round(screen.stageWidth * 0.4) + screen.gap
            cellHeight: Math.round(screen.stageWidth * 0.3) + screen.gap
            flickableDirection: Flickable.VerticalFlick
            model: screen.listModel
            reuseItems: true
            onContentYChanged: screen.listPosition = contentY - originY + topMargin

            delegate: SetListRendererView {
                required property var record

                pictures: screen.pictures // qmllint disable unqualified
                rowData: record
                // Delegates reach the screen by id; qmllint 6.4 cannot follow ids into them.
                owner: screen // qmllint disable unqualified
                onTriggered: item => screen.onTapTile(item) // qmllint disable unqualified
            }

            Basic.ScrollBar.vertical: TeskScrollBar {
                visible: size < 1
                topPadding: 1.5 * screen.panelRadius
                bottomPadding: screen.panelRadius
            }

            TeskListScroller {
                id: scroller

                view: contentList
            }
        }
    }

    Connections {
        target: screen

        function onPositionRequested(position, animated) {
            contentList.forceLayout()
            scroller.scrollTo(position, animated)
        }
    }
}
