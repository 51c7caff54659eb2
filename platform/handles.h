#pragma once
// Handles for objects that data leaving our own memory refers to, such as the
// clipboard packet's links to decks and cards. Such data is never trusted with a
// raw pointer: it carries a 32-bit handle from this registry instead, and the
// reader turns the handle back into an object only while that object is alive.
//
// A handle is (process token << 24) | serial. The token is a random number from
// 1 to 255, fixed for the life of the process; the serial counts up and is never
// reused, so a handle of an object that has gone never resolves to a newer one.
// Resolving checks the token, that the handle is still registered and that its
// object is of the kind asked for; anything else gives null. The value 0 is never
// a handle.
//
// An object that may have a handle calls Release(this) in its destructor.
// The registry is safe to use from any thread.
#include <QtGlobal>

namespace ObjectHandles {

// This process's token, the high 8 bits of every handle it gives out.
quint32 ProcessToken();

// The handle of `object`, registering it under `kind` (any number the caller
// chooses for a type of object) on first use. The same object keeps its handle
// until it is released. Gives 0 for a null object and when the serials of this
// process are used up.
quint32 Acquire(const void* object, int kind);

// Forgets the object's handle, if it has one.
void Release(const void* object);

// The object of `handle`, or null when the handle is 0, from another process,
// released, or registered under another kind.
void* Resolve(quint32 handle, int kind);

} // namespace ObjectHandles
