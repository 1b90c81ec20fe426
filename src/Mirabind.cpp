#include "Mirabind.h"

Mirabind::Mirabind(QQuickItem *parent)
    : BaseApplication(parent)
{
    instance = this;
}

Mirabind::~Mirabind() = default;
