/*
 * Routes new and delete of the three identifier entry types to pooled records, with the entry type
 * and the chunk size as template arguments.
 */
#include "world/root/IdentifierEntries.h"

#include "common/CRecordPool.h"

#include <new>

namespace {

// Entries in chunks of 4096, a pool for each kind.
constexpr size_t kEntriesPerChunk = 4096;

}  // namespace

void* ITEMPLAYERINFORMATION::operator new(size_t nBytes)
{
    return NewPooledRecord<ITEMPLAYERINFORMATION, kEntriesPerChunk>(nBytes);
}

void ITEMPLAYERINFORMATION::operator delete(void* pEntry, size_t nBytes)
{
    // These template arguments must stay the same as in the matching operator new; others would
    // name a different instantiation than the one that made the entry.
    DeletePooledRecord<ITEMPLAYERINFORMATION, kEntriesPerChunk>(pEntry, nBytes);
}

void* ITEMMANAGERINFORMATION::operator new(size_t nBytes)
{
    return NewPooledRecord<ITEMMANAGERINFORMATION, kEntriesPerChunk>(nBytes);
}

void ITEMMANAGERINFORMATION::operator delete(void* pEntry, size_t nBytes)
{
    DeletePooledRecord<ITEMMANAGERINFORMATION, kEntriesPerChunk>(pEntry, nBytes);
}

void* ITEMSTAFFINFORMATION::operator new(size_t nBytes)
{
    return NewPooledRecord<ITEMSTAFFINFORMATION, kEntriesPerChunk>(nBytes);
}

void ITEMSTAFFINFORMATION::operator delete(void* pEntry, size_t nBytes)
{
    DeletePooledRecord<ITEMSTAFFINFORMATION, kEntriesPerChunk>(pEntry, nBytes);
}
