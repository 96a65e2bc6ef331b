/*
 * Backs TrayIcon with a QSystemTrayIcon it owns, turning its activations into leftClicked, or
 * rightClicked at the cursor position, and passing the icon, tip, hiding and messages straight
 * through to it.
 */
#include "SystemTrayIcon.h"

#include <QCursor>
#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon(QObject *parent)
    : TrayIcon(parent)
    , m_icon(std::make_unique<QSystemTrayIcon>())
{
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only Trigger and Context are forwarded, so other activation reasons, such as a double or
        // middle click, emit nothing.
        if (reason == QSystemTrayIcon::Trigger)
            emit leftClicked();
        else if (reason == QSystemTrayIcon::Context)
            emit rightClicked(QCursor::pos());
    });
}

SystemTrayIcon::~SystemTrayIcon() = default;

bool SystemTrayIcon::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::Show(const QIcon &icon, const QString &tip)
{
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
}

void SystemTrayIcon::SetTip(const QString &tip)
{
    m_icon->setToolTip(tip);
}

void SystemTrayIcon::Hide()
{
    m_icon->hide();
}

void SystemTrayIcon::ShowMessage(const QString &title, const QString &text)
{
    m_icon->showMessage(title, text, QSystemTrayIcon::Information);
}
