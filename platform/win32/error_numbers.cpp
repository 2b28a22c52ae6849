// The error numbers that error_rules.cpp decides on, held against the
// system's own names when the Windows backend is built: a number written
// wrong there fails the build instead of deciding for another error.
#include "platform/win32/error_rules.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

static_assert(ERROR_FILE_NOT_FOUND == 2);
static_assert(ERROR_PATH_NOT_FOUND == 3);
static_assert(ERROR_ACCESS_DENIED == 5);
static_assert(ERROR_INVALID_DRIVE == 15);
static_assert(ERROR_NOT_READY == 21);
static_assert(ERROR_SHARING_VIOLATION == 32);
static_assert(ERROR_LOCK_VIOLATION == 33);
static_assert(ERROR_BAD_NETPATH == 53);
static_assert(ERROR_NETWORK_ACCESS_DENIED == 65);
static_assert(ERROR_BAD_DEV_TYPE == 66);
static_assert(ERROR_BAD_NET_NAME == 67);
static_assert(ERROR_BROKEN_PIPE == 109);
static_assert(ERROR_DISK_FULL == 112);
static_assert(ERROR_INVALID_NAME == 123);
static_assert(ERROR_BAD_PATHNAME == 161);
static_assert(ERROR_FILENAME_EXCED_RANGE == 206);
static_assert(ERROR_NO_NETWORK == 1222);
static_assert(ERROR_NETWORK_UNREACHABLE == 1231);
static_assert(ERROR_LOGON_FAILURE == 1326);
