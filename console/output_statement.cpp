// The output statement: the copies of its items, the records of at most 79
// characters they are cut into, and the writing of each record.
#include "console/output_statement.h"

#include "console/connections.h"
#include "console/error_catalogue.h"
#include "console/run_time_error.h"
#include "console/statement_kind.h"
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
    int32_t blankOwed = 1; // 1 until the record's blank is placed, its first byte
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

void startRecord(ConsoleConnection& connection) {
    connection.startRecord();
    statement.blankOwed = 1;
    statement.widthLeft = recordWidth;
}

void placeBytes(ConsoleConnection& connection, const char* bytes, int32_t count) {
    if (statement.blankOwed == 1) {
        connection.place(" ", 1);
        statement.blankOwed = 0;
    }
    connection.place(bytes, count);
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
        connection.writeRecord();
        startRecord(connection);
    }
}

// Composes the statement's records by the general rules, writing each one
// that fills up and then the last. Kept out of line for bench/run's figure:
// inlined into endConsoleWrite, it makes the usual statement, which goes the
// short way below, pay for what this needs, and a rejected line takes 184
// user instructions in place of 173.
[[gnu::noinline]] void writeItemRecords(ConsoleConnection& connection) {
    startRecord(connection);
    for (const ItemCopy* item = statement.items; item != nullptr; item = item->next) {
        placeItem(connection, *item);
    }
    // With no character to place, the record is its blank alone.
    if (statement.blankOwed == 1) {
        placeBytes(connection, nullptr, 0);
    }
    connection.writeRecord();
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
    ItemCopy* first = statement.items;
    // Most statements are one item with room to spare on its line. Their one
    // record is the blank and the item, so the line's characters are the
    // item copy's bytes: they are written from the copy, without composing
    // the record in the buffer first. Nothing reads a written record back.
    // This short way is there for bench/run's figure: without it a rejected
    // line takes 248 user instructions in place of 173.
    if (first != nullptr && first->next == nullptr && first->length > 0 &&
        first->length < recordWidth) {
        connection.writeRecordLine(itemBytes(first), first->length);
        platform::release(first);
        startItemList();
        return;
    }
    writeItemRecords(connection);
    releaseItems();
}

} // namespace console
