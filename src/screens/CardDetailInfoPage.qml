import QtQuick
import Mirabind

// The drawer's first page: the card's name, rarity and text, and the tick that collects it.
Item {
    id: infoPage

    required property ScreenCardDetail screen

    readonly property real stageWidth: Metrics.stageWidth
    readonly property real infoSize: Math.round(Metrics.STAGE_HEIGHT_PROPORTIONAL * 0.045)

    Text {
        id: txtName

        width: 0.8 * infoPage.stageWidth
        height: infoPage.infoSize
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 6
        elide: Text.ElideRight
        text: infoPage.screen.nameText
        textFormat: Text.PlainText
        color: TeskColor.BLACK
        font: TeskFont.font(TeskFont.PrimaryFont, infoPage.infoSize)
    }

    Text {
        id: txtRarity

        y: txtName.height
        width: 0.8 * infoPage.stageWidth
        height: 0.5 * infoPage.infoSize
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: infoPage.screen.rarityText
        textFormat: Text.PlainText
        color: TeskColor.GRAY_TEXT
        font: TeskFont.font(infoPage.screen.rarityFace === "" ? TeskFont.PrimaryFont : infoPage.screen.rarityFace,
                            0.45 * infoPage.infoSize)
    }

    Text {
        id: txtDescription

        y: 2 * infoPage.infoSize
        width: 0.8 * infoPage.stageWidth
        wrapMode: Text.WordWrap
        text: infoPage.screen.descriptionText
        textFormat: Text.PlainText
        color: TeskColor.GRAY_DARK
        font: TeskFont.font(TeskFont.PrimaryFontLight, 0.5 * infoPage.infoSize)
    }

    TeskCheck {
        id: btnCheck

        anchors.right: parent.right
        size: 1.25 * infoPage.infoSize
        onUserChanged: infoPage.screen.onBtnCheckTap(btnCheck.checked)
    }

    Binding {
        target: btnCheck
        property: "checked"
        value: infoPage.screen.cardOwned
    }
}
