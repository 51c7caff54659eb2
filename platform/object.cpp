/*
 * Answers class questions by walking linked class records, and finds records by name through a
 * shared registry that the serial classes fill during static initialisation.
 */
#include "platform/object.h"

#include <QHash>
#include <cstring>

namespace {
QHash<QByteArray, const CRuntimeClass*>& registry()
{
    // Built on first call, since registrations run from static initialisers of other source files,
    // whose order is not fixed.
    static QHash<QByteArray, const CRuntimeClass*> r;
    return r;
}
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base)
        return false;
    // Starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

// Stores the pointer, so the record must outlive its entry; a second class of the same name
// replaces the first.
void CRuntimeClass::Register(const CRuntimeClass* cls) { registry().insert(QByteArray(cls->m_lpszClassName), cls); }

const CRuntimeClass* CRuntimeClass::FromName(const char* name) { return registry().value(QByteArray(name), nullptr); }
const CRuntimeClass* CRuntimeClass::FromName(const QString& name) { return registry().value(name.toLatin1(), nullptr); }
