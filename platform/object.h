#pragma once
// Run-time class records: every serializable class has one, with its name, schema
// and (when creatable by name) a factory. Classes declared with DECLARE_SERIAL are
// entered in a registry by name, so an archive can create them when it reads a
// tagged object.
#include <QString>

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    unsigned m_wSchema;              // 0xFFFF: not serializable by class
    CObject* (*m_pfnCreateObject)(); // null: not creatable by name
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that name, or null.
    static const CRuntimeClass* FromName(const char* name);
    static const CRuntimeClass* FromName(const QString& name);
    static void Register(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                  \
public:                                                              \
    static const CRuntimeClass class##class_name;                    \
    static const CRuntimeClass* GetThisClass() { return &class##class_name; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_name, schema, factory)                         \
    const CRuntimeClass class_name::class##class_name = {#class_name, schema, factory,          \
                                                         RUNTIME_CLASS(base_name)};             \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) IMPLEMENT_RUNTIMECLASS_(class_name, base_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                          \
    CObject* class_name::CreateObject() { return new class_name; }          \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                    \
    CObject* class_name::CreateObject() { return new class_name; }                         \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_name, schema, class_name::CreateObject)       \
    namespace {                                                                            \
    const bool kxRegistered##class_name = (CRuntimeClass::Register(RUNTIME_CLASS(class_name)), true); \
    }

// Casts to the class when the object is of it (or derived from it), else null.
template <class T>
T* DynamicDowncast(CObject* o)
{
    return o && o->IsKindOf(T::GetThisClass()) ? static_cast<T*>(o) : nullptr;
}
