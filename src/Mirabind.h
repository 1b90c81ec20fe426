#pragma once

#include "core/BaseApplication.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The application object: the root of the display list, made once for the whole run.
class Mirabind : public BaseApplication
{
    Q_OBJECT
    QML_ELEMENT

public:
    static inline QPointer<Mirabind> instance;

    explicit Mirabind(QQuickItem *parent = nullptr);
    ~Mirabind() override;
};
