/*
 * Each read first checks that the store exists, then looks the path up afresh under the store's
 * lock.
 */
#include "foundation/StoreAccess.h"

#include "foundation/Messages.h"
#include "foundation/Registry.h"

CString StoreText(std::u16string_view path) {
    if (!theRegistry) return CString();
    KMutexLock lock(KRegistry::GetLock());
    return theRegistry->GetText(path);
}

CString StoreText(std::u16string_view path, std::u16string_view fallback) {
    CString text = StoreText(path);
    // An entry that exists but is empty also gives the fallback.
    return text.empty() ? CString(fallback) : text;
}

int StoreInt(std::u16string_view path, int otherwise) {
    if (!theRegistry) return otherwise;
    KMutexLock lock(KRegistry::GetLock());
    KRInt* node = theRegistry->GetInt(path);
    // The value is read while the lock is still held.
    return node ? node->GetValue() : otherwise;
}

int ShowStoreMessage(std::u16string_view key, unsigned type, std::u16string_view fallback) {
    return AppMessageBox(StoreText(key, fallback), type, CString(key));
}
