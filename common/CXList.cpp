/*
 * A doubly linked list that carves its nodes out of blocks instead of allocating each one. NewNode
 * takes a freed node first, then the next unused one of the newest block, and only then a new
 * block; FreeNode feeds the free chain, and drops all blocks once the list is empty. Nodes keep
 * their address until they are removed, the list is emptied or Compact rebuilds it. The data
 * pointers belong to the caller and are never freed here.
 */
#include "common/CXList.h"

#include "common/CRecordPool.h"

#include <algorithm>
#include <new>

namespace {
constexpr int kFirstBlockNodes = 4;
constexpr int kLargestBlockNodes = 256;
// Blocks of up to this many nodes come from pools, one for each power of two
// from kFirstBlockNodes: the short lists (a person's injuries, bans and
// seasons, by the hundred thousand) would otherwise scatter small blocks
// over the general heap as they come and go.
constexpr int kLargestPooledNodes = 16;
constexpr int kPooledSizes = 3;
constexpr size_t kPoolChunkBytes = size_t{2} << 20;

// The pool of blocks of kFirstBlockNodes << nSize nodes.
int PooledSize(int nNodes)
{
    // Rounds up to the next pooled size: 4 nodes or fewer give 0, 5 to 8 give 1, 9 to 16 give 2.
    int nSize = 0;
    while ((kFirstBlockNodes << nSize) < nNodes)
        ++nSize;
    return nSize;
}
static_assert((kFirstBlockNodes << (kPooledSizes - 1)) == kLargestPooledNodes, "a pool for each pooled size");
}  // namespace

// A block's header, followed by its nodes. The newest block keeps the free
// nodes of the whole list (linked through pNext) and the place of its first
// node never handed out.
struct CXList::NodeBlock {
    NodeBlock* pOlder;
    LPXLISTNODE pFree;
    int nNodes;
    // Never goes down when a node is freed; freed nodes are reused through pFree instead.
    int nHandedOut;
    XLISTNODE* Nodes() { return reinterpret_cast<XLISTNODE*>(this + 1); }
};

CXList::~CXList() { RemoveAll(); }

size_t CXList::BlockBytes(int nNodes) { return sizeof(NodeBlock) + sizeof(XLISTNODE) * static_cast<size_t>(nNodes); }

CRecordPool& CXList::BlockPool(int nSize)
{
    // Made on first use and never deleted, so lists destroyed late in the program can still return
    // their blocks.
    static CRecordPool* const s_apPools[kPooledSizes] = {
        new CRecordPool(BlockBytes(kFirstBlockNodes), kPoolChunkBytes / BlockBytes(kFirstBlockNodes)),
        new CRecordPool(BlockBytes(kFirstBlockNodes << 1), kPoolChunkBytes / BlockBytes(kFirstBlockNodes << 1)),
        new CRecordPool(BlockBytes(kFirstBlockNodes << 2), kPoolChunkBytes / BlockBytes(kFirstBlockNodes << 2)),
    };
    return *s_apPools[nSize];
}

CXList::NodeBlock* CXList::NewBlock(int nNodes)
{
    void* pMemory = nullptr;
    if (nNodes <= kLargestPooledNodes) {
        // A short block takes the whole of its pool's size: the nodes beyond
        // the ones asked for serve the next additions.
        const int nSize = PooledSize(nNodes);
        nNodes = kFirstBlockNodes << nSize;
        pMemory = BlockPool(nSize).Allocate();
    } else {
        pMemory = ::operator new(BlockBytes(nNodes));
    }
    auto* pBlock = static_cast<NodeBlock*>(pMemory);
    pBlock->pOlder = nullptr;
    pBlock->pFree = nullptr;
    pBlock->nNodes = nNodes;
    pBlock->nHandedOut = 0;
    return pBlock;
}

void CXList::DeleteBlock(NodeBlock* pBlock)
{
    // nNodes holds the rounded-up size set by NewBlock, so it leads back to the pool or heap the
    // block came from.
    if (pBlock->nNodes <= kLargestPooledNodes)
        BlockPool(PooledSize(pBlock->nNodes)).Free(pBlock);
    else
        ::operator delete(pBlock);
}

LPXLISTNODE CXList::NewNode(void* pData, LPXLISTNODE pPrev, LPXLISTNODE pNext)
{
    static_assert(sizeof(NodeBlock) % alignof(XLISTNODE) == 0, "nodes follow the header aligned");
    NodeBlock* pBlock = m_pBlocks;
    XLISTNODE* pNode = nullptr;
    if (pBlock && pBlock->pFree) {
        pNode = pBlock->pFree;
        pBlock->pFree = pNode->pNext;
    } else {
        if (!pBlock || pBlock->nHandedOut == pBlock->nNodes) {
            // Blocks double up to the limit: 4, 8, 16 and so on to 256, so a fifth addition opens
            // a block of 8. The free chain is empty at this point, so making the new block the
            // newest leaves no free node behind in an older one.
            NodeBlock* pNew =
                NewBlock(pBlock ? std::min(pBlock->nNodes * 2, kLargestBlockNodes) : kFirstBlockNodes);
            pNew->pOlder = pBlock;
            m_pBlocks = pBlock = pNew;
        }
        pNode = pBlock->Nodes() + pBlock->nHandedOut++;
    }
    return new (pNode) XLISTNODE{pData, pPrev, pNext};
}

void CXList::FreeNode(LPXLISTNODE pNode)
{
    // The caller has already lowered the count, so zero means this was the last node and its block
    // goes with the rest.
    if (m_nCount == 0) {
        FreeBlocks();
        return;
    }
    pNode->pData = nullptr;
    pNode->pPrev = nullptr;
    // The node joins the newest block's chain whichever block it lies in, since NewNode looks only
    // there.
    pNode->pNext = m_pBlocks->pFree;
    m_pBlocks->pFree = pNode;
}

void CXList::FreeBlocks()
{
    while (m_pBlocks) {
        NodeBlock* pOlder = m_pBlocks->pOlder;
        DeleteBlock(m_pBlocks);
        m_pBlocks = pOlder;
    }
}

// Copies the nodes in list order into a single block, so that a walk reads memory in sequence.
// Every node pointer held from before becomes invalid.
void CXList::Compact()
{
    if (m_nCount == 0)
        return;
    NodeBlock* pBlock = NewBlock(std::max(m_nCount, kFirstBlockNodes));
    // NewBlock may have rounded up: 5 nodes get a block of 8, and the other 3 serve later
    // additions.
    pBlock->nHandedOut = m_nCount;
    XLISTNODE* pNodes = pBlock->Nodes();
    int i = 0;
    for (LPXLISTNODE pNode = m_pHead; pNode; pNode = pNode->pNext, ++i)
        new (&pNodes[i]) XLISTNODE{pNode->pData, i > 0 ? &pNodes[i - 1] : nullptr, nullptr};
    for (int j = 0; j + 1 < m_nCount; ++j)
        pNodes[j].pNext = &pNodes[j + 1];
    // The old blocks can go only now, as the copying loop above walks their nodes.
    FreeBlocks();
    m_pBlocks = pBlock;
    m_pHead = &pNodes[0];
    m_pTail = &pNodes[m_nCount - 1];
}

void CXList::PrefetchNodes() const
{
    // Covers each block's header and the nodes handed out so far, leaving out the part not yet
    // used.
    for (const NodeBlock* pBlock = m_pBlocks; pBlock; pBlock = pBlock->pOlder)
        PrefetchBytes(pBlock, BlockBytes(pBlock->nHandedOut));
}

LPXLISTNODE CXList::AddTail(void* pData)
{
    auto* pNode = NewNode(pData, m_pTail, nullptr);
    if (m_pTail)
        m_pTail->pNext = pNode;
    else
        m_pHead = pNode;
    m_pTail = pNode;
    ++m_nCount;
    return pNode;
}

void* CXList::RemoveHead()
{
    // Read before Remove, which clears the node or frees its block. The list must not be empty.
    void* pData = m_pHead->pData;
    Remove(m_pHead);
    return pData;
}

void* CXList::RemoveTail()
{
    void* pData = m_pTail->pData;
    Remove(m_pTail);
    return pData;
}

void CXList::RemoveAll()
{
    // Drops whole blocks without visiting the nodes, so the cost depends on the number of blocks.
    FreeBlocks();
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

// The search includes pStart itself. A null pStart means the head, so a caller continuing from the
// last node's pNext would start over.
LPXLISTNODE CXList::Find(const void* pData, LPXLISTNODE pStart) const
{
    for (LPXLISTNODE pNode = pStart ? pStart : m_pHead; pNode; pNode = pNode->pNext)
        if (pNode->pData == pData)
            return pNode;
    return nullptr;
}

LPXLISTNODE CXList::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    LPXLISTNODE pNode;
    // Walks from the nearer end: of 10 nodes, index 5 takes 5 steps from the head and index 6
    // takes 3 from the tail.
    if (nIndex <= m_nCount / 2) {
        pNode = m_pHead;
        for (int i = 0; i < nIndex; ++i)
            pNode = pNode->pNext;
    } else {
        pNode = m_pTail;
        for (int i = 0; i < m_nCount - 1 - nIndex; ++i)
            pNode = pNode->pPrev;
    }
    return pNode;
}

int CXList::IndexOf(const void* pData) const
{
    int nIndex = 0;
    for (LPXLISTNODE pNode = m_pHead; pNode; pNode = pNode->pNext, ++nIndex)
        if (pNode->pData == pData)
            return nIndex;
    // Not found gives the count, not -1; GetAt answers null for that index.
    return m_nCount;
}

// The node must belong to this list. A loop that removes as it walks has to read pNext first,
// because FreeNode reuses that link.
void CXList::Remove(LPXLISTNODE pNode)
{
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNode->pNext;
    else
        m_pHead = pNode->pNext;
    if (pNode->pNext)
        pNode->pNext->pPrev = pNode->pPrev;
    else
        m_pTail = pNode->pPrev;
    --m_nCount;
    FreeNode(pNode);
}

// Removes only the first node holding pData; later duplicates stay.
bool CXList::RemoveItem(const void* pData)
{
    LPXLISTNODE pNode = Find(pData);
    if (!pNode)
        return false;
    Remove(pNode);
    return true;
}

// Exchanges the data and leaves the nodes in place, so a held node pointer now shows the other
// item. Both indexes must be in range. The result is the node at nIndex2.
LPXLISTNODE CXList::Swap(int nIndex1, int nIndex2)
{
    LPXLISTNODE pFirst = GetAt(nIndex1);
    LPXLISTNODE pSecond = GetAt(nIndex2);
    void* pData = pFirst->pData;
    pFirst->pData = pSecond->pData;
    pSecond->pData = pData;
    return pSecond;
}

LPXLISTNODE CXList::InsertBefore(LPXLISTNODE pNode, void* pData)
{
    // An empty list has no node to insert next to, so the first item has to come through AddTail.
    if (m_nCount == 0 || !pNode)
        return nullptr;
    LPXLISTNODE pNew = NewNode(pData, pNode->pPrev, pNode);
    if (pNode->pPrev)
        pNode->pPrev->pNext = pNew;
    else
        m_pHead = pNew;
    pNode->pPrev = pNew;
    ++m_nCount;
    return pNew;
}

LPXLISTNODE CXList::InsertAfter(LPXLISTNODE pNode, void* pData)
{
    if (m_nCount == 0 || !pNode)
        return nullptr;
    LPXLISTNODE pNew = NewNode(pData, pNode, pNode->pNext);
    if (pNode->pNext)
        pNode->pNext->pPrev = pNew;
    else
        m_pTail = pNew;
    pNode->pNext = pNew;
    ++m_nCount;
    return pNew;
}
