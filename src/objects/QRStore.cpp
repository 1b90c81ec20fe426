#include "objects/QRStore.h"

QRStore::QRStore(QObject *parent)
    : EventDispatcher(parent)
{
}
