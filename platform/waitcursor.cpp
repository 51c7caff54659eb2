/*
 * Keeps one override cursor at most per object on Qt's cursor stack; m_bShown pairs each push with
 * one pop, so repeated calls do nothing.
 */
#include "platform/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

void CWaitCursor::Pause()
{
    if (m_bShown && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    m_bShown = false;
}

void CWaitCursor::Resume()
{
    if (!m_bShown && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_bShown = true;
    }
}
