import QtQuick
import Mirabind

// The white rounded panel behind a dialog's content, made by the dialog it sits on.
NineScaleRectangle {
    cornerSize: (parent as TeskModal)?.cornerSize ?? 0
}
