// The output statement: the copies of its items, the records of at most 79
// characters they are cut into, and the writing of each record.
#include "console/output_statement.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/raw_write.h"
#include "console/run_time_error.h"
#include "platform/platform.h"

#include <cstring>

namespace console {

namespace {

constexpr int32_t recordWidth = 79;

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

void startItemList() {
    statement.items = nullptr;
    statement.itemsEnd = &statement.items;
}

void releaseItems() {
    ItemCopy* item = statement.items;
    while (item != nullptr) {
        ItemCopy* next = item->next;
        platform::release(item);
        item = next;
    }
    startItemList();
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
                raiseRunTimeError(errors::noSpace, currentStatementKind());
            case platform::WriteFailure::AccessDenied:
            case platform::WriteFailure::LockViolation:
                raiseRunTimeError(errors::accessDenied, currentStatementKind());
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

// A record's line: the line end that the open line is still owed, then the
// record's characters, and the new line stays open. Inlined into each
// caller: as a call it adds about 14 instructions to every usual statement.
[[gnu::always_inline]] inline void writeLine(ConsoleConnection& connection, const char* characters,
                                             int32_t count) {
    if (connection.lineOpen) {
        writeRaw(platform::Stream::Output, "\r\n", 2);
    }
    writeRecordCharacters(characters, count);
    connection.lineOpen = true;
}

// The record's byte 0 is its carriage-control blank: it is never written,
// it stands for the line end.
void writeRecord(ConsoleConnection& connection) {
    connection.position = 0;
    writeLine(connection, connection.buffer.data() + 1, statement.recordLength - 1);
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

// Composes the statement's records by the general rules, writing each one
// that fills up and then the last. Kept out of line so that the usual
// statement does not pay for what this needs.
[[gnu::noinline]] void writeItemRecords(ConsoleConnection& connection) {
    startRecord();
    for (const ItemCopy* item = statement.items; item != nullptr; item = item->next) {
        placeItem(connection, *item);
    }
    if (statement.recordLength == 0) {
        placeBytes(connection, nullptr, 0);
    }
    writeRecord(connection);
}

} // namespace

void beginConsoleWrite() {
    // A failed statement ends the run, so there is never an earlier list to
    // release here. The first record is started when the statement executes.
    startItemList();
}

void putCharacterItem(const char* bytes, int32_t length) {
    if (length < 0) {
        length = 0;
    }
    auto* item = static_cast<ItemCopy*>(platform::allocate(sizeof(ItemCopy) + length));
    if (item == nullptr) {
        raiseRunTimeError(errors::noMemory, StatementKind::None);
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
    setCurrentStatementKind(StatementKind::Write);
    ConsoleConnection& connection = outputConnection();
    connection.position = 0;
    connection.last = bufferSize - 1;
    ItemCopy* first = statement.items;
    // Most statements are one item with room to spare on its line. Their one
    // record is the blank and the item, so the line's characters are the
    // item copy's bytes: they are written from the copy, without composing
    // the record in the buffer first. Nothing reads a written record back.
    if (first != nullptr && first->next == nullptr && first->length > 0 &&
        first->length < recordWidth) {
        writeLine(connection, itemBytes(first), first->length);
        platform::release(first);
        startItemList();
        return;
    }
    writeItemRecords(connection);
    releaseItems();
}

} // namespace console
