import QtQuick
import Mirabind

// The white rounded panel behind a dialog's content.
NineScaleRectangle {
}
