// Memory for markup nodes. An output builds and deletes hundreds of thousands of nodes; taking
// them from blocks of slots and handing them back to a free list spares the C heap as many small
// allocations and frees. Nodes are made and deleted on one thread (each thread has its own pool).
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "editing/markup/markup_node.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_HEAP_NODES 1  // the sanitizer checks each node's lifetime on the heap
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QN_HEAP_NODES 1
#endif

#ifdef QN_HEAP_NODES
void* MarkupNode::operator new(size_t size) { return ::operator new(size); }
void MarkupNode::operator delete(void* p, size_t) { ::operator delete(p); }
#else
namespace {

constexpr size_t kSlotAlign = alignof(std::max_align_t);
constexpr size_t kSlotSize = (sizeof(MarkupNode) + kSlotAlign - 1) / kSlotAlign * kSlotAlign;
// Under the C heap's threshold for mapping pages, so a block comes and goes cheaply.
constexpr size_t kSlotsPerBlock = 96 * 1024 / kSlotSize;

struct FreeSlot {
  FreeSlot* next;
};

// When no node is left, every block but the first goes back to the heap: the memory of one
// large output is not kept for the life of the program.
class NodePool {
 public:
  ~NodePool() {
    gone_ = true;
    if (live_ > 0) {
      for (auto& block : blocks_) block.release();  // nodes still in use keep their memory
    }
  }

  static NodePool* ForThread() {
    thread_local NodePool pool;
    return gone_ ? nullptr : &pool;
  }

  void* Take() {
    ++live_;
    if (free_) {
      FreeSlot* slot = free_;
      free_ = slot->next;
      return slot;
    }
    if (blocks_.empty() || used_ == kSlotsPerBlock) {
      blocks_.push_back(std::unique_ptr<Block>(new Block));  // left uninitialised
      used_ = 0;
    }
    return blocks_.back()->bytes + kSlotSize * used_++;
  }

  void Give(void* p) {
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = free_;
    free_ = slot;
    if (--live_ == 0) Shrink();
  }

 private:
  struct Block {
    alignas(kSlotAlign) std::byte bytes[kSlotSize * kSlotsPerBlock];
  };

  void Shrink() {
    blocks_.resize(1);
    free_ = nullptr;
    used_ = 0;
  }

  static thread_local bool gone_;
  std::vector<std::unique_ptr<Block>> blocks_;
  FreeSlot* free_ = nullptr;
  size_t used_ = 0;  // slots handed out from the last block
  size_t live_ = 0;
};

thread_local bool NodePool::gone_ = false;

}  // namespace

void* MarkupNode::operator new(size_t size) {
  NodePool* pool = size == sizeof(MarkupNode) ? NodePool::ForThread() : nullptr;
  return pool ? pool->Take() : ::operator new(size);
}

void MarkupNode::operator delete(void* p, size_t size) {
  if (!p) return;
  if (size != sizeof(MarkupNode)) {
    ::operator delete(p);
    return;
  }
  // After the thread's pool is gone its blocks were left to the nodes still alive.
  if (NodePool* pool = NodePool::ForThread()) pool->Give(p);
}
#endif
