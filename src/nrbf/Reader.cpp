/*
 * Decodes a binary serialization stream into a Graph, in one forward pass followed by two passes
 * over the result. The Parser turns each record into a node and calls itself for records nested in
 * members and array items. References are only noted during the first pass, as they may point
 * forward; they are resolved once all objects are known, and then the values are checked against
 * their declared types. Memory that grows with the stream is charged to a budget on the way. Any
 * error is thrown as a Failure, which Read turns into an error result.
 */
#include "nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace Nabtopia::Nrbf {
namespace {

// Raw copies the stream's bytes straight into integers and floats without swapping them.
static_assert(std::endian::native == std::endian::little, "the stream is little-endian");

// Thrown by Parser::Fail from any depth of the recursion and caught in Read, so the parsing
// methods need no error returns.
struct Failure {
    DecodeError error;
};

// Object ids to nodes: open addressing, as a stream has one entry per object. Id 0 is
// never defined, so it marks a free slot.
class IdMap {
public:
    // Empties the map and sizes it to a power of two that is at least twice n, for example 256
    // slots for 100 ids. The power of two matters: mask_ can then stand in for a modulo.
    void Reserve(size_t n) {
        size_t capacity = 16;
        while (capacity < n * 2) {
            capacity *= 2;
        }
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        size_ = 0;
    }

    // False when the id is already there.
    bool Insert(int32_t id, NodeIndex node) {
        // At least half of the slots stay free, which ends every probe loop. With 16 slots the
        // eighth insert still fits, and the ninth grows the table first, since 9 * 2 is more than
        // 16. A map that was never reserved grows from nothing here.
        if ((size_ + 1) * 2 > slots_.size()) {
            Grow();
        }
        // Linear probing, wrapping at the end of the table. Entries are never removed, so the
        // first free slot proves that the id is not further on.
        for (size_t i = Hash(id) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].id == 0) {
                slots_[i] = {id, node};
                ++size_;
                return true;
            }
            if (slots_[i].id == id) {
                return false;
            }
        }
    }

    // Id 0 has to be turned away first, as it would match a free slot. The pointer returned holds
    // only until the table next grows.
    const NodeIndex* Find(int32_t id) const {
        if (id == 0 || slots_.empty()) {
            return nullptr;
        }
        for (size_t i = Hash(id) & mask_;; i = (i + 1) & mask_) {
            if (slots_[i].id == id) {
                return &slots_[i].node;
            }
            if (slots_[i].id == 0) {
                return nullptr;
            }
        }
    }

private:
    struct Slot {
        int32_t id = 0;
        NodeIndex node = 0;
    };

    // The mask keeps only low bits, so the high half of the product is folded into them; otherwise
    // it would have no say in the slot chosen for a small table.
    static size_t Hash(int32_t id) {
        uint32_t h = static_cast<uint32_t>(id) * 2654435761u;
        return h ^ (h >> 16);
    }

    // Reserve sets size_ back to 0, and the inserts count the entries again. They cannot trigger
    // another growth, as the new table is at most a quarter full after them.
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        Reserve(old.size());  // doubles: capacity reaches twice the old slot count
        for (const Slot& s : old) {
            if (s.id != 0) {
                Insert(s.id, s.node);
            }
        }
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t size_ = 0;
};

// Good for one Run, which moves the graph out. A failure leaves the state half built, so a parser
// is not used again after one.
class Parser {
public:
    Parser(std::span<const uint8_t> in, const ReaderOptions& options)
        : in_(in), maxDepth_(options.maxDepth), untypedMembers_(options.untypedMembers) {
        // A limit of 0 in the options means that the budget follows from the stream's length.
        budget_ = options.maxMemory != 0 ? options.maxMemory : MemoryBudget(in.size());
    }

    // A running total, not the memory in use: nothing is given back when temporary buffers are
    // freed.
    size_t Charged() const { return charged_; }

    Graph Run() {
        // A real save has a node per 30 bytes or so; this saves most regrowth.
        const size_t expected = in_.size() / 32 + 1;
        // Charged ahead of the two reservations below. A stream of 3200 bytes, for example, starts
        // with room for 101 nodes.
        Charge(expected * (sizeof(Node) + 8), 0);
        graph_.nodes.reserve(expected);
        ids_.Reserve(expected);
        ReadHeader();
        // Top-level records follow each other with no count, so only MessageEnd stops the loop. A
        // stream that just runs out fails in U8 instead.
        for (;;) {
            size_t start = pos_;
            uint8_t code = U8();
            auto type = static_cast<RecordType>(code);
            if (type == RecordType::MessageEnd) {
                // The end record must also be the last byte of the input.
                if (pos_ != in_.size()) {
                    Fail(pos_, std::to_string(in_.size() - pos_) + " bytes follow the end of the stream");
                }
                break;
            }
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary(start);
                continue;
            }
            // Passing false marks a top-level class as an object that references may share, unlike
            // one written inside a member or an item.
            if (!ReadObjectRecord(type, start, false)) {
                Fail(start, "record " + Name(code) + " cannot stand at the top level");
            }
        }
        // The order matters: until it is resolved, a reference has 0 in its bits and would be
        // checked against node 0, whatever object it is meant for.
        ResolveReferences();
        CheckTypes();
        // The header names the root before any object is read, so its id can only be looked up at
        // the end.
        const NodeIndex* root = ids_.Find(rootId_);
        if (!root) {
            Fail(0, "the root object " + std::to_string(rootId_) + " is not in the stream");
        }
        graph_.root = *root;
        return std::move(graph_);
    }

private:
    // A reference met while reading, kept as the holder's node index and the slot's number. A
    // pointer would not last: the nodes may move, and members and items are moved into their node
    // only when complete.
    struct PendingRef {
        NodeIndex holder;
        uint32_t slot;
        int32_t id;
        uint32_t offset;
    };

    // Every allocation that grows with the stream is charged first; what is past the
    // budget is refused before it is allocated.
    void Charge(size_t bytes, size_t at) {
        // charged_ never exceeds budget_, so the subtraction cannot wrap, while adding bytes to
        // charged_ could.
        if (bytes > budget_ - charged_) [[unlikely]] {
            Fail(at, "the stream would take more than the " + std::to_string(budget_) +
                         " bytes of memory a stream of its size may take");
        }
        charged_ += bytes;
    }

    // Never returns, which is why callers can use the checked value straight after the test.
    [[noreturn]] void Fail(size_t at, const std::string& what) const {
        throw Failure{DecodeError{"offset " + std::to_string(at) + ": " + what, at}};
    }

    // Takes the raw byte, which may be no known record at all; codes above 17 are shown as a
    // number.
    static std::string Name(uint8_t code) {
        if (code <= 17) {
            return std::string(RecordName(static_cast<RecordType>(code)));
        }
        return "type " + std::to_string(code);
    }

    size_t Left() const { return in_.size() - pos_; }

    // Called for each primitive, so the message is put together out of line in Truncated and the
    // common path stays one comparison.
    void Need(size_t n, const char* what) const {
        if (n > Left()) [[unlikely]] {
            Truncated(n, what);
        }
    }

    [[noreturn, gnu::noinline, gnu::cold]] void Truncated(size_t n, const char* what) const {
        Fail(pos_, std::string("stream ends inside ") + what + " (" + std::to_string(n) +
                       " bytes needed, " + std::to_string(Left()) + " left)");
    }

    // The position need not be aligned for T, hence the copy through memcpy rather than a cast
    // pointer. Nothing is consumed when the check fails.
    template <class T>
    T Raw(const char* what) {
        Need(sizeof(T), what);
        T v;
        std::memcpy(&v, in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }

    uint8_t U8(const char* what = "a record") { return Raw<uint8_t>(what); }
    int32_t I32(const char* what) { return Raw<int32_t>(what); }

    // A non-negative count whose items need at least minBytes each of what is left.
    int32_t Count(const char* what, size_t minBytes) {
        size_t at = pos_;
        int32_t n = I32(what);
        if (n < 0) {
            Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        }
        // Dividing the bytes left avoids a product that could overflow. This stops a huge count
        // before anything is reserved for it. Callers pass 0 for minBytes where a few bytes can
        // stand for many items, as with null runs.
        if (minBytes > 0 && static_cast<size_t>(n) > Left() / minBytes) {
            Fail(at, std::string(what) + " " + std::to_string(n) + " is larger than the " +
                         std::to_string(Left()) + " bytes left");
        }
        return n;
    }

    // Reads a string with its length in front, seven bits per byte and the lowest group first; the
    // top bit says that another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 300.
    std::string Text(const char* what) {
        size_t at = pos_;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {  // at most 5 bytes: the fifth may not go on
            uint8_t b = U8(what);
            // Four bytes have given 28 bits, so the fifth may add only three more. This keeps the
            // length below 2^31 and also refuses a sixth byte, as the mask covers the continuation
            // bit.
            if (shift == 28 && (b & 0xF8) != 0) {
                Fail(at, std::string("length of ") + what + " is out of range");
            }
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        // Tested before the charge and the copy, so a false length neither allocates nor reads
        // past the input.
        if (length > Left()) {
            Fail(at, std::string("length ") + std::to_string(length) + " of " + what +
                         " is larger than the " + std::to_string(Left()) + " bytes left");
        }
        Charge(length + sizeof(std::string), at);
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // The byte is checked before the cast, so the rest of the parser sees only types that a value
    // can have.
    PrimitiveType PrimitiveCode(const char* what) {
        size_t at = pos_;
        uint8_t code = U8(what);
        if (!IsValuePrimitive(code)) {
            Fail(at, std::string(what) + " has no such primitive type: " + std::to_string(code));
        }
        return static_cast<PrimitiveType>(code);
    }

    // A Char takes one to four bytes, so arrays of them have no fixed item size and are read one
    // at a time.
    char32_t Utf8Char() {
        size_t at = pos_;
        uint8_t b0 = U8("a Char");
        if (b0 < 0x80) {
            return b0;
        }
        // The first byte tells how many bytes follow; 80 to BF can only continue a character, so
        // they give -1 and fail.
        int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
        if (extra < 0 || b0 >= 0xF8) {
            Fail(at, "a Char is not valid UTF-8");
        }
        // The mask drops the length marks: 1F for one byte to come, 0F for two, 07 for three. C3
        // A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = b0 & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t b = U8("a Char");
            if ((b & 0xC0) != 0x80) {
                Fail(at, "a Char is not valid UTF-8");
            }
            c = (c << 6) | (b & 0x3F);
        }
        return c;
    }

    Value Primitive(PrimitiveType type) {
        Value v;
        PrimitiveInto(type, v);
        return v;
    }

    // Fills a fresh value in place: values are read by the thousand.
    [[gnu::always_inline]] void PrimitiveInto(PrimitiveType type, Value& v) {
        v.kind = ValueKind::Primitive;
        v.type = type;
        v.offset = static_cast<uint32_t>(pos_);
        switch (type) {
        // Any nonzero byte becomes 1, so that two true values have equal bits and compare equal.
        case PrimitiveType::Boolean: v.bits = U8("a Boolean") != 0 ? 1 : 0; break;
        case PrimitiveType::Byte:
        // Signed values are zero-extended too, as Value's own makers do: an SByte of -1 is stored
        // as 255.
        case PrimitiveType::SByte: v.bits = U8("a byte"); break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: v.bits = Raw<uint16_t>("a 16-bit value"); break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: v.bits = Raw<uint32_t>("a 32-bit value"); break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: v.bits = Raw<uint64_t>("a 64-bit value"); break;
        case PrimitiveType::Char: v.bits = Utf8Char(); break;
        case PrimitiveType::Decimal:
            // The index is taken before the push, so it is the place the new text will get.
            v.bits = graph_.decimals.size();
            graph_.decimals.push_back(Text("a Decimal"));
            break;
        default: Fail(pos_, "no value of primitive type " + std::string(PrimitiveName(type)));
        }
    }

    void ReadHeader() {
        // Gives an empty input its own message instead of a truncated record.
        if (in_.empty()) {
            Fail(0, "the stream is empty");
        }
        uint8_t code = U8();
        if (code != 0) {
            Fail(0, "the stream does not start with a SerializedStreamHeader (found " +
                        Name(code) + ")");
        }
        rootId_ = I32("the header");
        I32("the header");  // header id: only used by remoting messages
        size_t at = pos_;
        int32_t major = I32("the header");
        int32_t minor = I32("the header");
        // Checked before any object is read, as the later records are understood only in version
        // 1.0.
        if (major != 1 || minor != 0) {
            Fail(at, "unsupported format version " + std::to_string(major) + "." +
                         std::to_string(minor));
        }
    }

    void ReadLibrary(size_t start) {
        int32_t id = I32("a BinaryLibrary");
        std::string name = Text("a library name");
        // emplace keeps the first name when the id is taken, and the repeat is then refused, so an
        // id means one library throughout the stream.
        if (!libraries_.emplace(id, std::move(name)).second) {
            Fail(start, "library id " + std::to_string(id) + " is defined twice");
        }
    }

    // Libraries have to come before their use, unlike objects, so there is no second pass for
    // them. The reference points into the map, and callers copy the name into their own type or
    // layout.
    const std::string& Library(int32_t id, size_t at) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            Fail(at, "library id " + std::to_string(id) + " is not defined before its use");
        }
        return it->second;
    }

    // Adds a node (an empty class until the caller fills it in) under the stream's id.
    NodeIndex NewNode(int32_t id, size_t start) {
        // IdMap uses 0 for its free slots, so such an object could never be found again. Negative
        // ids are accepted.
        if (id == 0) {
            Fail(start, "object id 0 is not allowed");
        }
        // Only an add that makes the vector regrow is charged here; the first block was charged in
        // Run.
        if (graph_.nodes.size() >= graph_.nodes.capacity()) {
            Charge(graph_.nodes.capacity() * (sizeof(Node) + 8) + sizeof(Node), start);  // the regrowth
        }
        // This reference is good only until the next node is added, so callers go by the returned
        // index.
        Node& node = graph_.nodes.emplace_back();
        node.streamId = id;
        node.offset = static_cast<uint32_t>(start);
        auto index = static_cast<NodeIndex>(graph_.nodes.size() - 1);
        if (!ids_.Insert(id, index)) {
            Fail(start, "object id " + std::to_string(id) + " is defined twice");
        }
        return index;
    }

    // Reads a class, string or array record whose type byte is already consumed.
    // Returns false when the type is none of these.
    bool ReadObjectRecord(RecordType type, size_t start, bool nested, NodeIndex* out = nullptr) {
        NodeIndex index = 0;
        // Only classes are told about nesting. A string or an array written inside a member can
        // still be the target of references, while a nested class becomes a value of its holder.
        switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: index = ReadClass(type, start, nested); break;
        case RecordType::BinaryObjectString: {
            int32_t id = I32("a BinaryObjectString");
            std::string text = Text("a string");
            index = NewNode(id, start);
            graph_.nodes[index].data = StringObject{std::move(text)};
            break;
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: index = ReadArray(type, start); break;
        // The caller words the error, since what is allowed differs between the top level and a
        // member value.
        default: return false;
        }
        if (out) {
            *out = index;
        }
        return true;
    }

    // Reads what follows a type code: a primitive code, a class name, or a class name and library
    // id. The other kinds have nothing more in the stream and consume no bytes.
    TypeRef AdditionalInfo(BinaryType kind) {
        size_t at = pos_;
        switch (kind) {
        case BinaryType::Primitive: {
            PrimitiveType p = PrimitiveCode("a member type");
            return TypeRef::Primitive(p);
        }
        case BinaryType::PrimitiveArray: return TypeRef::PrimitiveArray(PrimitiveCode("a member type"));
        case BinaryType::SystemClass: return TypeRef::SystemClass(Text("a class name"));
        case BinaryType::Class: {
            std::string name = Text("a class name");
            // Moved on so that an undefined library is reported at its id, not at the start of the
            // type.
            at = pos_;
            int32_t lib = I32("a class type");
            return TypeRef::Class(std::move(name), Library(lib, at));
        }
        case BinaryType::String: return TypeRef::String();
        case BinaryType::Object: return TypeRef::Object();
        case BinaryType::ObjectArray: return TypeRef::ObjectArray();
        case BinaryType::StringArray: return TypeRef::StringArray();
        }
        // Not reached with codes from BinaryTypeCode, which lets through just the eight kinds
        // above.
        Fail(at, "unknown member type");
    }

    BinaryType BinaryTypeCode(const char* what) {
        size_t at = pos_;
        uint8_t code = U8(what);
        if (code > 7) {
            Fail(at, std::string(what) + " has no such binary type: " + std::to_string(code));
        }
        return static_cast<BinaryType>(code);
    }

    // Reads the layout, or finds the one an earlier record defined, then claims a node and reads
    // the members in layout order. Members holding records come back here through RecordValue.
    NodeIndex ReadClass(RecordType type, size_t start, bool nested) {
        // Counts the classes and arrays that are open, which bounds the recursion and so the call
        // stack. With a limit of 2, a third nested record fails. The count is not lowered on
        // failure, as the parser is then finished.
        if (++depth_ > maxDepth_) {
            Fail(start, "values nest deeper than " + std::to_string(maxDepth_) + " levels");
        }
        int32_t id = I32("a class record");
        std::shared_ptr<const ClassLayout> layout;
        if (type == RecordType::ClassWithId) {
            size_t at = pos_;
            int32_t metadataId = I32("a ClassWithId");
            // The metadata id is the object id of the instance whose record spelled out the class.
            auto it = layouts_.find(metadataId);
            if (it == layouts_.end()) {
                Fail(at, "ClassWithId refers to metadata " + std::to_string(metadataId) +
                             ", which no earlier class record defines");
            }
            layout = it->second;
        } else {
            auto fresh = std::make_shared<ClassLayout>();
            fresh->name = Text("a class name");
            // Each name takes at least its length byte, so a count above the bytes left cannot be
            // true.
            int32_t count = Count("member count", 1);
            // Covers the type lists and the layout itself; the names are charged one by one in
            // Text.
            Charge(sizeof(ClassLayout) + static_cast<size_t>(count) * (sizeof(TypeRef) + sizeof(BinaryType)), start);
            fresh->memberNames.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i) {
                fresh->memberNames.push_back(Text("a member name"));
            }
            fresh->hasTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                              type == RecordType::ClassWithMembersAndTypes;
            if (fresh->hasTypes) {
                Need(static_cast<size_t>(count), "member types");
                std::vector<BinaryType> kinds;
                kinds.reserve(static_cast<size_t>(count));
                // All type codes come first and all their details after them, so this takes two
                // loops; one loop reading both together would take codes for details.
                for (int32_t i = 0; i < count; ++i) {
                    kinds.push_back(BinaryTypeCode("a member type"));
                }
                fresh->memberTypes.reserve(kinds.size());
                for (BinaryType k : kinds) {
                    fresh->memberTypes.push_back(AdditionalInfo(k));
                }
            }
            // The library id stands after the member types. System classes have none, and their
            // library stays empty.
            if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
                size_t at = pos_;
                fresh->library = Library(I32("a class record"), at);
            }
            if (!fresh->hasTypes && untypedMembers_) {
                // The callback may answer with an empty list for a class it does not know; its
                // members are then read as records. Otherwise it has to give one type per member,
                // or the raw bytes would be read wrongly.
                fresh->memberTypes = untypedMembers_(*fresh);
                if (!fresh->memberTypes.empty() && fresh->memberTypes.size() != fresh->memberNames.size()) {
                    Fail(start, "the known members of " + fresh->name + " do not match its record");
                }
            }
            layout = std::move(fresh);
            // Entered before the members are read, so a member can already be a ClassWithId of
            // this same class.
            layouts_[id] = layout;
        }

        // Stays valid when the pointer is moved into the node below: the layout itself does not
        // move, even if the nodes do.
        const ClassLayout& shape = *layout;
        // The node exists before its members are read because they record its index as the holder
        // of their references. It also puts an object ahead of those nested in it.
        NodeIndex index = NewNode(id, start);
        // Not to be used after the member loop: a nested record can add nodes and move this one,
        // so the members are stored through a fresh lookup.
        ClassObject& object = *graph_.nodes[index].AsClass();
        object.layout = std::move(layout);
        object.valueType = nested;
        std::vector<Value> members;
        Charge(shape.memberNames.size() * sizeof(Value), start);
        members.reserve(shape.memberNames.size());
        const bool typed = shape.memberTypes.size() == shape.memberNames.size();
        for (uint32_t i = 0; i < shape.memberNames.size(); ++i) {
            // A member of known primitive type is bare bytes with no record code in front.
            // Anything else starts with a code, including a primitive whose type is not known from
            // the layout.
            if (typed && shape.memberTypes[i].kind == BinaryType::Primitive) {
                PrimitiveInto(shape.memberTypes[i].primitive, members.emplace_back());
            } else {
                members.push_back(RecordValue(index, i, nullptr));
            }
        }
        graph_.nodes[index].AsClass()->members = std::move(members);
        --depth_;
        return index;
    }

    // Settles shape and item type first, checks the size against the budget and the bytes left,
    // and only then allocates and reads the items.
    NodeIndex ReadArray(RecordType type, size_t start) {
        if (++depth_ > maxDepth_) {
            Fail(start, "values nest deeper than " + std::to_string(maxDepth_) + " levels");
        }
        ArrayObject array;
        int32_t id = I32("an array record");
        if (type == RecordType::BinaryArray) {
            size_t at = pos_;
            uint8_t shape = U8("a BinaryArray");
            if (shape > 5) {
                Fail(at, "unknown array kind " + std::to_string(shape));
            }
            array.shape = static_cast<BinaryArrayType>(shape);
            at = pos_;
            int32_t rank = I32("a BinaryArray");
            bool single = array.shape != BinaryArrayType::Rectangular &&
                          array.shape != BinaryArrayType::RectangularOffset;
            // Only the rectangular kinds may have more than one dimension, and at least one is
            // needed for the product below to mean anything.
            if (rank < 1 || rank > 32 || (single && rank != 1)) {
                Fail(at, "array rank " + std::to_string(rank) + " is not valid for this kind");
            }
            array.lengths.clear();
            for (int32_t r = 0; r < rank; ++r) {
                // The bytes left do not limit a length, since one short null run can fill many
                // items; the budget check below does.
                array.lengths.push_back(Count("array length", 0));
            }
            array.lowerBounds.assign(static_cast<size_t>(rank), 0);
            if (HasLowerBounds(array.shape)) {
                for (int32_t r = 0; r < rank; ++r) {
                    array.lowerBounds[static_cast<size_t>(r)] = I32("an array lower bound");
                }
            }
            // The item type comes after all the lengths and lower bounds.
            array.element = AdditionalInfo(BinaryTypeCode("an array item type"));
        } else {
            array.lengths = {Count("array length", 0)};
            array.lowerBounds = {0};
            if (type == RecordType::ArraySinglePrimitive) {
                array.element = TypeRef::Primitive(PrimitiveCode("an ArraySinglePrimitive"));
            } else if (type == RecordType::ArraySingleString) {
                array.element = TypeRef::String();
            } else {
                array.element = TypeRef::Object();
            }
        }

        // The product of the lengths, saturated: it only has to be compared with the budget.
        uint64_t total = 1;
        // Lengths 3 and 4 give 12. Three lengths of 2147483647 would pass 64 bits at the third
        // step, so the total sticks at the maximum. A length of 0 gives 0 wherever it stands.
        for (int32_t length : array.lengths) {
            auto n = static_cast<uint64_t>(length);
            total = n != 0 && total > std::numeric_limits<uint64_t>::max() / n ? std::numeric_limits<uint64_t>::max()
                                                                                : total * n;
        }
        // Compared by division, so the product charged next cannot overflow, nor can the cast to
        // size_t lose bits.
        if (total > (budget_ - charged_) / sizeof(Value)) {
            Fail(start, "array of " + std::to_string(total) + " items is more than the " +
                            std::to_string((budget_ - charged_) / sizeof(Value)) + " items this stream may still hold");
        }
        Charge(static_cast<size_t>(total) * sizeof(Value), start);
        size_t count = static_cast<size_t>(total);
        if (array.element.kind == BinaryType::Primitive) {
            int size = PrimitiveSize(array.element.primitive);
            // Without a positive fixed size, one byte is the least a value can take: a Char has at
            // least one byte, and a Decimal at least its length byte.
            size_t each = size > 0 ? static_cast<size_t>(size) : 1;
            if (count > Left() / each) {
                Fail(start, "array of " + std::to_string(count) + " " +
                                std::string(PrimitiveName(array.element.primitive)) +
                                " values is larger than the " + std::to_string(Left()) + " bytes left");
            }
        }

        NodeIndex index = NewNode(id, start);  // an empty class stands in until the items are read
        // Apart from null runs, each item takes at least one byte, so more room than this is
        // needed only if runs turn up.
        array.items.reserve(std::min<size_t>(count, Left() + 1));
        if (array.element.kind == BinaryType::Primitive) {
            // Fills the array completely, so the record loop below does not run for primitive
            // items.
            array.items.resize(count);  // the size was checked against the bytes left
            for (Value& item : array.items) {
                PrimitiveInto(array.element.primitive, item);
            }
        }
        while (array.items.size() < count) {
            size_t nulls = 0;
            // The slot number is the current size, which is where the item lands. A null run comes
            // back as one null value, with its length in nulls.
            array.items.push_back(
                Slot(array.element, index, static_cast<uint32_t>(array.items.size()), &nulls));
            if (nulls > 1) {
                // The first null is already stored, so nulls - 1 are left to add. With 10 items, 3
                // read and a run of 5, the size is now 4, and 4 more make 8. A run of 8 would need
                // 7 where 6 fit, and fails.
                if (nulls - 1 > count - array.items.size()) {
                    Fail(array.items.back().offset, "a run of " + std::to_string(nulls) +
                                                        " nulls goes past the end of its array");
                }
                // New values start out as null, so growing the vector is enough.
                array.items.resize(array.items.size() + nulls - 1);
            }
        }
        // Replaces the empty class. References to this array found among its own items still hold,
        // as they go by id.
        graph_.nodes[index].data = std::move(array);
        --depth_;
        return index;
    }

    // One member or array item of the given declared type.
    Value Slot(const TypeRef& type, NodeIndex holder, uint32_t slot, size_t* nullRun) {
        if (type.kind == BinaryType::Primitive) {
            return Primitive(type.primitive);
        }
        return RecordValue(holder, slot, nullRun);
    }

    // A value written as a record. nullRun is set for array items only (null runs).
    Value RecordValue(NodeIndex holder, uint32_t slot, size_t* nullRun) {
        // Library records may stand in front of a value; they are stored and the loop goes on to
        // the next record.
        for (;;) {
            size_t start = pos_;
            uint8_t code = U8("a member value");
            auto type = static_cast<RecordType>(code);
            Value v;
            v.offset = static_cast<uint32_t>(start);
            switch (type) {
            case RecordType::BinaryLibrary: ReadLibrary(start); continue;
            case RecordType::ObjectNull:
                if (nullRun) {
                    *nullRun = 1;
                }
                return v;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // A run covers several slots, and a member is just one.
                if (!nullRun) {
                    Fail(start, Name(code) + " is only allowed inside arrays");
                }
                size_t n = type == RecordType::ObjectNullMultiple256
                               ? U8("an ObjectNullMultiple256")
                               : static_cast<size_t>(Count("null count", 0));
                // The caller stores one null for each run, so a run of none would shift the items
                // after it.
                if (n == 0) {
                    Fail(start, "a run of 0 nulls");
                }
                *nullRun = n;
                return v;
            }
            case RecordType::MemberPrimitiveTyped: {
                Value p = Primitive(PrimitiveCode("a MemberPrimitiveTyped"));
                // Primitive set the offset to the bytes of the value; errors should point at the
                // record's own code.
                p.offset = static_cast<uint32_t>(start);
                return p;
            }
            case RecordType::MemberReference: {
                int32_t id = I32("a MemberReference");
                // The slot is marked as an object now, but its bits stay 0 until ResolveReferences
                // puts in the node index.
                Charge(sizeof(PendingRef), start);
                refs_.push_back({holder, slot, id, static_cast<uint32_t>(start)});
                v.kind = ValueKind::Object;
                return v;
            }
            default: {
                NodeIndex index = 0;
                // Passing true makes a class written here a value of its holder, which no
                // reference may share.
                if (!ReadObjectRecord(type, start, true, &index)) {
                    Fail(start, "record " + Name(code) + " cannot stand for a member value");
                }
                v.kind = ValueKind::Object;
                v.bits = index;
                return v;
            }
            }
        }
    }

    // Works only once reading is over, when members and items have been moved into their nodes.
    // Holders are classes or arrays, so the second case needs no test.
    Value& SlotOf(NodeIndex holder, uint32_t slot) {
        Node& n = graph_.nodes[holder];
        if (ClassObject* c = n.AsClass()) {
            return c->members[slot];
        }
        return n.AsArray()->items[slot];
    }

    // Runs after the last record, so an id missing now is missing from the whole stream.
    void ResolveReferences() {
        for (const PendingRef& r : refs_) {
            const NodeIndex* found = ids_.Find(r.id);
            if (!found) {
                Fail(r.offset, "reference to object " + std::to_string(r.id) +
                                   ", which the stream does not define");
            }
            const ClassObject* target = graph_.nodes[*found].AsClass();
            if (target && target->valueType) {
                // A value written inline belongs to its holder; sharing it could make a
                // value contain itself.
                Fail(r.offset, "reference to object " + std::to_string(r.id) +
                                   ", a value written inline, which cannot be shared");
            }
            // Only the index is put in; RecordValue has already set the kind and the offset.
            SlotOf(r.holder, r.slot).bits = *found;
        }
    }

    static bool Compatible(const TypeRef& type, const Node& target) {
        switch (type.kind) {
        case BinaryType::Object: return true;
        case BinaryType::String: return target.AsString() != nullptr;
        case BinaryType::SystemClass:
        // Class names are not compared, as a layout says nothing of base classes. A class or an
        // array passes, and only a string is refused.
        case BinaryType::Class: return target.AsString() == nullptr;
        case BinaryType::ObjectArray:
            return target.AsArray() && target.AsArray()->element.kind == BinaryType::Object;
        case BinaryType::StringArray:
            return target.AsArray() && target.AsArray()->element.kind == BinaryType::String;
        case BinaryType::PrimitiveArray:
            // The item type has to match exactly: an Int32 array does not pass for a UInt32 one.
            // The shape and rank are not compared.
            return target.AsArray() && target.AsArray()->element.kind == BinaryType::Primitive &&
                   target.AsArray()->element.primitive == type.primitive;
        case BinaryType::Primitive: return false;
        }
        return false;
    }

    // where(): the holder's slot, spelled out only for an error.
    template <class Where>
    void CheckValue(const TypeRef& type, const Value& v, const Node& holder, Where where) {
        // Checks the kind of what a slot holds. Null matches neither branch and passes for
        // whatever type is declared.
        if (v.kind == ValueKind::Object) {
            const Node& target = graph_.nodes[v.Node()];
            if (!Compatible(type, target)) {
                Fail(v.offset, holder.Describe() + " " + where() + ": expected " + type.Describe() +
                                   ", found " + target.Describe());
            }
        } else if (v.kind == ValueKind::Primitive) {
            // Boxed primitives may stand where an object (or a nullable) is declared.
            bool ok = type.kind == BinaryType::Object || type.kind == BinaryType::SystemClass ||
                      type.kind == BinaryType::Class ||
                      (type.kind == BinaryType::Primitive && type.primitive == v.type);
            if (!ok) {
                Fail(v.offset, holder.Describe() + " " + where() + ": expected " + type.Describe() +
                                   ", found a " + std::string(PrimitiveName(v.type)) + " value");
            }
        }
    }

    // Looks at each node's own slots without following links, so cycles in the graph do no harm
    // and each slot is checked once.
    void CheckTypes() {
        for (const Node& n : graph_.nodes) {
            if (const ClassObject* c = n.AsClass()) {
                // The counts differ when the class's member types are unknown, and then there is
                // nothing to check against.
                if (c->layout->memberTypes.size() != c->members.size()) {
                    continue;
                }
                for (size_t i = 0; i < c->members.size(); ++i) {
                    CheckValue(c->layout->memberTypes[i], c->members[i], n,
                               [&] { return "member '" + c->layout->memberNames[i] + "'"; });
                }
            } else if (const ArrayObject* a = n.AsArray()) {
                // Primitive items were read by this very type, and an Object item may be anything,
                // so going through them could find nothing.
                if (a->element.kind == BinaryType::Primitive || a->element.kind == BinaryType::Object) {
                    continue;
                }
                for (size_t i = 0; i < a->items.size(); ++i) {
                    CheckValue(a->element, a->items[i], n, [&] { return "item " + std::to_string(i); });
                }
            }
        }
    }

    // Not owned: the caller's bytes have to stay in place until Run is over.
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    size_t maxDepth_;
    size_t depth_ = 0;
    size_t budget_ = 0;
    // Stays at or below budget_; Charge relies on this.
    size_t charged_ = 0;
    int32_t rootId_ = 0;
    Graph graph_;
    IdMap ids_;
    // Keyed by the id of the object that defined the layout, so one class can be here more than
    // once.
    std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    std::unordered_map<int32_t, std::string> libraries_;
    std::vector<PendingRef> refs_;
    std::function<std::vector<TypeRef>(const ClassLayout&)> untypedMembers_;
};

// One per thread, so reads running side by side do not overwrite each other's figure.
thread_local size_t lastReadMemory = 0;

}  // namespace

size_t MemoryBudget(size_t streamBytes) {
    // The test by division keeps the product from overflowing. The clamp then gives even a tiny
    // stream kMinMemory to work with.
    const size_t scaled = streamBytes > kMaxMemory / kBytesPerInputByte ? kMaxMemory : streamBytes * kBytesPerInputByte;
    return std::clamp(scaled, kMinMemory, kMaxMemory);
}

// Tells about the last Read on the calling thread, failed ones included, and is 0 before the
// first.
size_t LastReadMemory() { return lastReadMemory; }

Result<Graph> Read(std::span<const uint8_t> bytes, const ReaderOptions& options) {
    Parser parser(bytes, options);
    try {
        Graph graph = parser.Run();
        lastReadMemory = parser.Charged();
        return graph;
    } catch (const Failure& f) {
        // Recorded on failure too, which shows how much was charged before the stream was refused.
        lastReadMemory = parser.Charged();
        return f.error;
    }
}

}  // namespace Nabtopia::Nrbf
