/*
 * Hands out numeric handles for objects and turns them back into pointers. One registry holds two
 * maps, handle to object and object to handle, which Acquire and Release change together under one
 * mutex so that they stay in step.
 */
#include "platform/handles.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

namespace {

// The serial fills the low 24 bits: token 0x2A with serial 5 gives 0x2A000005.
constexpr quint32 kSerialBits = 24;
constexpr quint32 kSerialMask = (1u << kSerialBits) - 1;

struct Entry {
    const void* object;
    int kind;
};

struct Registry {
    QMutex mutex;
    // The upper bound is exclusive, so the token fits in 8 bits and is never 0, which keeps every
    // handle nonzero.
    quint32 token = quint32(QRandomGenerator::global()->bounded(1, 256));
    quint32 nextSerial = 1;
    QHash<quint32, Entry> byHandle;
    QHash<const void*, quint32> byObject;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

namespace ObjectHandles {

quint32 ProcessToken() { return registry().token; }

quint32 Acquire(const void* object, int kind)
{
    if (!object)
        return 0;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.byObject.constFind(object);
    if (it != r.byObject.constEnd()) {
        const quint32 h = it.value();
        if (r.byHandle.value(h).kind == kind)
            return h;
        // The address now holds an object of another kind: the old one died
        // without releasing its handle. Its handle must not reach the new one.
        r.byHandle.remove(h);
        r.byObject.remove(object);
    }
    // One more serial would spill into the token bits.
    if (r.nextSerial > kSerialMask)
        return 0;
    const quint32 h = (r.token << kSerialBits) | r.nextSerial++;
    r.byHandle.insert(h, {object, kind});
    r.byObject.insert(object, h);
    return h;
}

void Release(const void* object)
{
    if (!object)
        return;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.byObject.find(object);
    if (it == r.byObject.end())
        return;
    r.byHandle.remove(it.value());
    r.byObject.erase(it);
}

void* Resolve(quint32 handle, int kind)
{
    Registry& r = registry();
    // The token never changes once the registry exists, so it is compared before locking.
    if (handle == 0 || (handle >> kSerialBits) != r.token)
        return nullptr;
    QMutexLocker lock(&r.mutex);
    auto it = r.byHandle.constFind(handle);
    if (it == r.byHandle.constEnd() || it.value().kind != kind)
        return nullptr;
    // The lock covers the lookup alone; the caller must keep the object alive while using the
    // pointer.
    return const_cast<void*>(it.value().object);
}

} // namespace ObjectHandles
