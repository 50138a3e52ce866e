/*
 * Keeps equal styles in one reference-counted record found through a hash table. A holder starts
 * on the shared empty record, gets a record of its own when Mutable or Fresh is called, and gives
 * it up to sharing with Share. A reference obtained from Mutable or Fresh must not be written
 * after Share: by then the record is in the table, or deleted in favour of an equal one.
 */
#include "layout/style/shared_style.h"

#include <unordered_set>

struct SharedStyle::Record {
  StyleBlock block;
  std::size_t hash = 0;
  std::size_t holders = 1;
  bool shared = false;
};

namespace {

using Record = SharedStyle::Record;

struct RecordHash {
  std::size_t operator()(const Record* r) const { return r->hash; }
};
struct SameBlock {
  bool operator()(const Record* a, const Record* b) const {
    return a == b || (a->hash == b->hash && a->block == b->block);
  }
};
using Table = std::unordered_set<Record*, RecordHash, SameBlock>;

// Never destroyed: elements held by static objects may outlive any order of destruction.
Table& SharedRecords() {
  static Table* table = new Table;
  return *table;
}

Record* Adopt(Record* r) {
  ++r->holders;
  return r;
}

// The shared record of the empty style, kept for the life of the process.
Record* EmptyRecord() {
  // The count of 1 that this record starts with belongs to no holder, so Release does not bring it
  // to zero.
  static Record* empty = [] {
    auto* r = new Record;
    r->hash = HashStyleBlock(r->block);
    r->shared = true;
    SharedRecords().insert(r);
    return r;
  }();
  return empty;
}

}  // namespace

SharedStyle::SharedStyle() : record_(Adopt(EmptyRecord())) {}

SharedStyle::SharedStyle(const SharedStyle& other)
    : record_(other.record_->shared ? Adopt(other.record_) : new Record{other.record_->block}) {}

SharedStyle& SharedStyle::operator=(const SharedStyle& other) {
  if (record_ == other.record_) return *this;
  if (other.record_->shared) {
    Release();
    record_ = Adopt(other.record_);
  } else if (record_->shared) {
    Release();
    record_ = new Record{other.record_->block};
  } else {
    record_->block = other.record_->block;
  }
  return *this;
}

SharedStyle::~SharedStyle() { Release(); }

void SharedStyle::Release() {
  if (--record_->holders > 0) return;
  // The erase has to come before the delete, because the table reads the record's hash to find it.
  if (record_->shared) SharedRecords().erase(record_);
  delete record_;
}

const StyleBlock& SharedStyle::Get() const { return record_->block; }

bool SharedStyle::IsShared() const { return record_->shared; }

StyleBlock& SharedStyle::Mutable() {
  if (record_->shared) {
    // The copy is taken before Release, which deletes the old record when this was its last
    // holder.
    Record* own = new Record{record_->block};
    Release();
    record_ = own;
  }
  return record_->block;
}

StyleBlock& SharedStyle::Fresh() {
  if (record_->shared) {
    Release();
    record_ = new Record;
  } else {
    record_->block = StyleBlock();
  }
  return record_->block;
}

void SharedStyle::Share() {
  if (record_->shared) return;
  // RecordHash returns the stored hash, so it must be current before the lookup.
  record_->hash = HashStyleBlock(record_->block);
  Table& table = SharedRecords();
  auto found = table.find(record_);
  if (found != table.end()) {
    delete record_;
    record_ = Adopt(*found);
    return;
  }
  record_->shared = true;
  table.insert(record_);
}

std::size_t SharedStyle::SharedCount() { return SharedRecords().size(); }
