/*
 * Reads texts and numbers from the registry under its lock, giving an empty text or the caller's
 * value while no registry exists.
 */
#include "model/StoreAccess.h"

#include "foundation/Messages.h"
#include "foundation/Registry.h"

CString StoreText(std::u16string_view path) {
    if (!theRegistry) return CString();
    KMutexLock lock(KRegistry::GetLock());
    return theRegistry->GetText(path);
}

int StoreInt(std::u16string_view path, int otherwise) {
    if (!theRegistry) return otherwise;
    KMutexLock lock(KRegistry::GetLock());
    KRInt* node = theRegistry->GetInt(path);
    return node ? node->GetValue() : otherwise;
}

int ShowStoreMessage(std::u16string_view key, unsigned type) {
    const CString text = StoreText(key);
    // StoreText has released the lock by now, so it is not held while the box is open.
    return AppMessageBox(text, type, CString(key));
}
