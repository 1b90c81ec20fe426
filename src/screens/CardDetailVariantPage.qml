import QtQuick
import Mirabind

// The drawer's third page: a row per variant of the card, or the text that it has none.
Item {
    id: variantGroup

    required property ScreenCardDetail screen

    readonly property real pageGap: Math.round(screen.drawerHeight * 0.04)

    ListView {
        id: variantList

        anchors.fill: parent
        visible: !variantGroup.screen.noVariants
        spacing: variantGroup.pageGap
        bottomMargin: Metrics.OSFooterPadding + variantGroup.pageGap
        boundsBehavior: Flickable.StopAtBounds
        model: variantGroup.screen.variantModel
        reuseItems: true

        // Delegates reach the file's root by id; qmllint 6.4 cannot follow ids into them.
        // qmllint disable unqualified
        delegate: Item {
            id: variantCell

            required property var record

            width: variantList.width
            height: variantRow.height

            CardVariantListRendererView {
                id: variantRow

                pictures: variantGroup.screen.pictures
                anchors.horizontalCenter: parent.horizontalCenter
                rowData: variantCell.record
                onTriggered: item => variantGroup.screen.onVariantTapped(item)
            }
        }
        // qmllint enable unqualified
    }

    Text {
        id: noVariants

        visible: variantGroup.screen.noVariants
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: variantGroup.screen.noVariantsText.text
        color: TeskColor.GRAY_TEXT
        font: TeskFont.font(variantGroup.screen.noVariantsText.face, variantGroup.pageGap)
    }
}
