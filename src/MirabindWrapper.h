#pragma once

#include "core/ApplicationWrapper.h"

// The app's entry: names the application object (through its view) as the display's root.
class MirabindWrapper : public ApplicationWrapper
{
    Q_OBJECT

public:
    explicit MirabindWrapper(QObject *parent = nullptr);

protected:
    QQuickItem *createRoot(QQmlEngine *engine) override;
};
