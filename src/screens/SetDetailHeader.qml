import QtQuick
import Mirabind

// The set's head: its logo, or the search row in its place, the back and search buttons, the
// description, and the tiles of release date, counts, collection and value.
Item {
    id: header

    required property ScreenSetDetail screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real shp: Metrics.STAGE_HEIGHT_PROPORTIONAL
    readonly property real mb: Metrics.MENUBAR_HEIGHT
    // Where the list stops when it scrolls up under the head, with or without the search row.
    readonly property real logoBottom: logo.y + logo.height
    readonly property real searchBottom: searchGroup.y + searchGroup.height

    function focusSearch() { txtSearch.forceActiveFocus() }

    width: screen.contentWidth
    height: infoBar.y + infoBar.height

    component InfoTile: Rectangle {
        id: tile

        required property real barHeight
        property string icon: ""
        property color tint: "transparent"
        property string label: ""

        signal tapped()

        readonly property real tileHeight: Math.round(barHeight * 0.8)

        width: Math.round(Metrics.stageWidth * 0.15)
        height: tileHeight
        radius: Math.round(barHeight * 0.1)
        color: TeskColor.GRAY_LIGHT

        Image {
            y: 0.1 * tile.tileHeight
            anchors.horizontalCenter: parent.horizontalCenter
            height: 0.55 * tile.tileHeight
            width: height
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: tile.tint.a > 0 ? TeskIcons.tinted(tile.icon, tile.tint) : TeskIcons.atlas(tile.icon)
        }

        Text {
            y: 0.1 * tile.tileHeight + 0.55 * tile.tileHeight
            anchors.horizontalCenter: parent.horizontalCenter
            width: 0.8 * tile.width
            height: tile.tileHeight - y
            text: tile.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.Fit
            minimumPixelSize: 4
            color: TeskColor.BLACK
            font: TeskFont.font(TeskFont.PrimaryFont, Math.round(0.24 * tile.tileHeight))
        }

        TapSprite {
            anchors.fill: parent
            onTapped: tile.tapped()
        }
    }

    TeskImageLoader {
        id: logo

        y: Math.round(header.mb * 0.25)
        width: header.width
        height: Math.round(header.shp * 0.09)
        visible: !header.screen.searchShown
        source: header.screen.logoSource
        cacheIfNotLocal: true
        cacheDirectory: header.screen.logoCacheDirectory
        textureCache: "logo"
        pictures: header.screen.pictures
        placeholder: "placeholder"

        TapSprite {
            anchors.fill: parent
            onTapped: header.screen.onTapLogo()
        }
    }

    Rectangle {
        id: searchGroup

        readonly property real g: Math.round(width * 0.025)
        // The row starts clear of the back button above it; the text input gives up what it moved.
        readonly property real rowX: Math.max(Math.round(width * 0.05), btnBack.x + btnBack.width - x)

        y: Math.round(header.mb * 0.25)
        x: (header.width - width) / 2
        width: Math.round(header.width * 0.9)
        height: header.mb
        visible: header.screen.searchShown
        color: TeskColor.WHITE

        Row {
            x: searchGroup.rowX
            height: parent.height
            spacing: searchGroup.g

            Rectangle {
                id: searchField

                anchors.verticalCenter: parent.verticalCenter
                width: 0.75 * searchGroup.width - (searchGroup.rowX - Math.round(searchGroup.width * 0.05))
                height: 0.7 * searchGroup.height
                radius: Math.round(height * 0.1)
                color: TeskColor.GRAY_LIGHT

                Image {
                    id: searchIcon

                    x: searchGroup.g
                    anchors.verticalCenter: parent.verticalCenter
                    height: 0.5 * searchField.height
                    width: height
                    sourceSize.height: height
                    source: TeskIcons.atlas("icon-search")
                }

                TextInput {
                    id: txtSearch

                    x: searchIcon.x + 1.5 * searchIcon.width
                    width: searchField.width - x - searchGroup.g
                    height: searchField.height
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    color: TeskColor.GRAY_DARK
                    font: TeskFont.font(TeskFont.Lato, 0.45 * searchField.height)
                    text: header.screen.searchText
                    onTextEdited: header.screen.searchText = text
                }
            }

            Item {
                width: 0.15 * searchGroup.width
                height: searchGroup.height

                Text {
                    anchors.centerIn: parent
                    text: header.screen.cancelText
                    textFormat: Text.PlainText
                    color: TeskColor.BLACK
                    font: TeskFont.font(TeskFont.PrimaryFont, 0.3 * parent.height)
                }

                TapSprite {
                    anchors.fill: parent
                    onTapped: header.screen.hideSearch()
                }
            }
        }
    }

    Item {
        id: btnBack

        x: 0.25 * header.mb
        y: 0.1 * header.mb
        width: header.mb
        height: header.mb

        Image {
            anchors.centerIn: parent
            height: Math.round(header.mb * 0.5)
            width: height
            sourceSize.height: height
            source: TeskIcons.tinted("icon-back", TeskColor.BLACK, 0.6)
        }

        TapSprite {
            anchors.fill: parent
            onTapped: header.screen.onTapBack()
        }
    }

    Item {
        id: btnSearch

        x: header.width - width - 0.25 * header.mb
        y: 0.1 * header.mb
        width: header.mb
        height: header.mb
        visible: !header.screen.searchShown

        Image {
            anchors.centerIn: parent
            height: Math.round(header.mb * 0.5)
            width: height
            sourceSize.height: height
            source: TeskIcons.atlas("icon-search")
        }

        TapSprite {
            anchors.fill: parent
            onTapped: header.screen.showSearch()
        }
    }

    Text {
        id: txtDescription

        y: logo.y + logo.height
        x: (header.width - width) / 2
        width: Math.round(header.stageWidth * 0.95)
        text: header.screen.descriptionText
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: TeskColor.BLACK
        font: TeskFont.font(TeskFont.Lato, Math.round(header.shp * 0.019))
    }

    Item {
        id: infoBar

        y: txtDescription.y + txtDescription.height
        width: header.width
        height: Math.round(header.shp * 0.09)

        Row {
            anchors.centerIn: parent
            spacing: Math.round(header.stageWidth * 0.03)

            InfoTile {
                barHeight: infoBar.height
                icon: "set-detail-calendar"
                label: header.screen.dateText
            }

            InfoTile {
                barHeight: infoBar.height
                icon: "set-detail-cards"
                label: header.screen.cardCountText
            }

            InfoTile {
                barHeight: infoBar.height
                icon: "set-detail-secret"
                label: header.screen.secretCountText
            }

            InfoTile {
                barHeight: infoBar.height
                icon: "icon-check"
                tint: TeskColor.BLUE
                label: header.screen.collectionText
                onTapped: header.screen.onTapCollectionTile()
            }

            InfoTile {
                barHeight: infoBar.height
                icon: "icon-sell-color"
                label: "EST VALUE"
                onTapped: header.screen.onTapValueTile()
            }
        }
    }
}
