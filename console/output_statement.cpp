#include "console/output_statement.h"

#include "console/connections.h"
#include "console/raw_write.h"
#include "platform/platform.h"
#include "runtime/run_time_error.h"

#include <cstring>

namespace console {

namespace {

constexpr int32_t recordWidth = 79;
constexpr int32_t noMemory = 6700;
constexpr int32_t noSpace = 6422;
constexpr int32_t accessDenied = 6421;

// One item's copy, kept in a list in the order of the calls. The item's
// bytes follow the header in the same allocation.
struct ItemCopy {
    ItemCopy* next;
    int32_t length;
};

char* itemBytes(ItemCopy* item) { return reinterpret_cast<char*>(item + 1); }
const char* itemBytes(const ItemCopy* item) { return reinterpret_cast<const char*>(item + 1); }

struct WriteStatementState {
    ItemCopy* items = nullptr;
    ItemCopy** itemsEnd = &items;
    int32_t blankOwed = 1;
    int32_t recordLength = 0;
    int32_t widthLeft = recordWidth;
};

WriteStatementState statement;

void releaseItems() {
    ItemCopy* item = statement.items;
    while (item != nullptr) {
        ItemCopy* next = item->next;
        platform::release(item);
        item = next;
    }
    statement.items = nullptr;
    statement.itemsEnd = &statement.items;
}

void startRecord() {
    statement.blankOwed = 1;
    statement.recordLength = 0;
    statement.widthLeft = recordWidth;
}

void placeBytes(ConsoleConnection& connection, const char* bytes, int32_t count) {
    if (statement.blankOwed == 1) {
        connection.buffer[connection.position] = ' ';
        ++connection.position;
        ++statement.recordLength;
        statement.blankOwed = 0;
    }
    if (count > 0) {
        std::memcpy(connection.buffer.data() + connection.position, bytes, count);
    }
    connection.position += count;
    statement.recordLength += count;
}

// What is left of a record's characters after a request that did not take
// them all: the next request writes the rest, so that nothing of the line
// is lost. A failed request ends the run for lack of space or a denied
// access; after any other failure the bytes are lost, and the dialogue goes
// on.
[[gnu::noinline]] void writeRestOfRecord(const char* bytes, int32_t count,
                                         platform::WriteResult result) {
    for (;;) {
        if (result.accepted < 0) {
            switch (result.reason) {
            case platform::WriteFailure::NoSpace:
                runtime::raiseRunTimeError(noSpace, currentStatementKind());
            case platform::WriteFailure::AccessDenied:
            case platform::WriteFailure::LockViolation:
                runtime::raiseRunTimeError(accessDenied, currentStatementKind());
            default:
                return;
            }
        }
        bytes += result.accepted;
        count -= result.accepted;
        if (count == 0) {
            return;
        }
        result = writeRaw(platform::Stream::Output, bytes, count);
    }
}

// A record's characters, which the first request nearly always takes whole.
void writeRecordCharacters(const char* bytes, int32_t count) {
    platform::WriteResult result = writeRaw(platform::Stream::Output, bytes, count);
    if (result.accepted != count) {
        writeRestOfRecord(bytes, count, result);
    }
}

// The record's byte 0 is its carriage-control blank: it is never written,
// it stands for the line end that the open line is still owed.
void writeRecord(ConsoleConnection& connection) {
    if (connection.lineOpen) {
        writeRaw(platform::Stream::Output, "\r\n", 2);
    }
    connection.position = 0;
    writeRecordCharacters(connection.buffer.data() + 1, statement.recordLength - 1);
    connection.lineOpen = true;
}

void placeItem(ConsoleConnection& connection, const ItemCopy& item) {
    const char* bytes = itemBytes(&item);
    int32_t length = item.length;
    while (length > 0) {
        if (statement.widthLeft > length) {
            placeBytes(connection, bytes, length);
            statement.widthLeft -= length;
            return;
        }
        int32_t fits = statement.widthLeft;
        placeBytes(connection, bytes, fits);
        bytes += fits;
        length -= fits;
        writeRecord(connection);
        startRecord();
    }
}

// Places the statement's items by the general rules, writing each record
// that fills up; the last one is left for the caller. Kept out of line so
// that the usual statement does not pay for what this needs.
[[gnu::noinline]] void placeItems(ConsoleConnection& connection) {
    for (const ItemCopy* item = statement.items; item != nullptr; item = item->next) {
        placeItem(connection, *item);
    }
    if (statement.recordLength == 0) {
        placeBytes(connection, nullptr, 0);
    }
}

} // namespace

void beginConsoleWrite() {
    // A failed statement ends the run, so there is never an earlier list to
    // release here.
    statement.items = nullptr;
    statement.itemsEnd = &statement.items;
    startRecord();
}

void putCharacterItem(const char* bytes, int32_t length) {
    if (length < 0) {
        length = 0;
    }
    auto* item = static_cast<ItemCopy*>(platform::allocate(sizeof(ItemCopy) + length));
    if (item == nullptr) {
        runtime::raiseRunTimeError(noMemory, runtime::StatementKind::None);
    }
    item->next = nullptr;
    item->length = length;
    if (length > 0) {
        std::memcpy(itemBytes(item), bytes, length);
    }
    *statement.itemsEnd = item;
    statement.itemsEnd = &item->next;
}

void endConsoleWrite() {
    setCurrentStatementKind(runtime::StatementKind::Write);
    ConsoleConnection& connection = outputConnection();
    connection.position = 0;
    connection.last = bufferSize - 1;
    startRecord();
    const ItemCopy* first = statement.items;
    // Most statements are one item with room to spare on its line: their
    // one record is the blank and the item, as the general rules give it.
    if (first != nullptr && first->next == nullptr && first->length > 0 &&
        first->length < recordWidth) {
        placeBytes(connection, itemBytes(first), first->length);
    } else {
        placeItems(connection);
    }
    writeRecord(connection);
    releaseItems();
}

} // namespace console
