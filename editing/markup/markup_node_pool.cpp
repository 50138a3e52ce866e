// Memory for markup nodes. An output builds and deletes hundreds of thousands of nodes; taking
// them from a pool of slots spares the C heap as many small allocations and frees. Nodes are
// made and deleted on one thread (each thread has its own pool).
#include <cstddef>
#include <memory_resource>
#include <new>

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

// The standard library's pool of fixed-size slots, one per thread; when no node is left it gives
// every block back, so the memory of one large output is not kept for the life of the program.
class NodePool {
 public:
  void* Take() {
    ++live_;
    return slots_.allocate(sizeof(MarkupNode), alignof(MarkupNode));
  }

  void Give(void* p) {
    slots_.deallocate(p, sizeof(MarkupNode), alignof(MarkupNode));
    if (--live_ == 0) slots_.release();
  }

 private:
  std::pmr::unsynchronized_pool_resource slots_{
      std::pmr::pool_options{0, sizeof(MarkupNode)}};
  size_t live_ = 0;
};

// Never destroyed: nodes still alive when their thread ends (held by static objects) keep their
// memory.
NodePool& ForThread() {
  thread_local NodePool* pool = new NodePool;
  return *pool;
}

}  // namespace

void* MarkupNode::operator new(size_t size) {
  return size == sizeof(MarkupNode) ? ForThread().Take() : ::operator new(size);
}

void MarkupNode::operator delete(void* p, size_t size) {
  if (!p) return;
  if (size == sizeof(MarkupNode)) {
    ForThread().Give(p);
  } else {
    ::operator delete(p);
  }
}
#endif
