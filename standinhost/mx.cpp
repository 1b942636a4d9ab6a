// The stand-in libmx: the array operations of the host over a simple array model, its scratch
// memory, and where a host error returns to.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "guardedbuffer.h"
#include "standin.h"

// One array of any class. The blocks real and imag come from guardedAlloc and are released with
// the same `bytes`, so that field must not change after creation. Both are null for cells and
// structs, and imag is null for real arrays. A struct owns its names and the arrays in its value
// slots; a null slot is a field not yet stored.
struct mxArray_tag {
  standinClass cls;
  mwSize rows, columns;
  bool sparse;
  mwSize stored;  // number of elements in each data block
  size_t bytes;   // size of each data block
  void *real, *imag;
  int fieldCount;  // structs: names[fieldCount], values[elements * fieldCount], by element
  char **names;
  mxArray **values;
};

static standinCall callLog[standinLogCapacity];
static int callCount;
// Zero means that no failure is pending; k means that the k-th call from now fails. Once the count
// reaches zero, later calls succeed again.
static int createsUntilFailure, allocsUntilFailure;

void standinFailCreate(int k) { createsUntilFailure = k > 0 ? k : 0; }
void standinFailNextCreate(void) { standinFailCreate(1); }
void standinFailAlloc(int k) { allocsUntilFailure = k > 0 ? k : 0; }

// Counts down a pending failure; true for the call that is to fail.
static bool failsNow(int &untilFailure) { return untilFailure > 0 && --untilFailure == 0; }

void standinClearLog(void) { callCount = 0; }
int standinLogSize(void) { return callCount; }
// The index is not checked: it must be from 0 to standinLogSize() - 1.
const standinCall *standinLogEntry(int index) { return &callLog[index]; }

// Gives a cleared log entry for the caller to complete. Once the log holds standinLogCapacity
// entries, each further call gets the one static spare instead, so callers can fill in fields
// without checking for a full log, and the count stays at 256.
static standinCall *record(standinOp op, const mxArray *array) {
  static standinCall overflow;
  standinCall *call = callCount < standinLogCapacity ? &callLog[callCount++] : &overflow;
  *call = standinCall{};
  call->op = op;
  call->array = array;
  return call;
}

void standinRecord(standinOp op, const mxArray *array) { record(op, array); }

static void require(bool condition, const char *what) {
  if (condition) return;
  fprintf(stderr, "stand-in host: %s\n", what);
  abort();
}

// Scratch blocks given by mxMalloc and mxCalloc and not yet freed.
struct Block {
  // The size is kept beside the pointer because guardedFree needs it to find the mapping.
  void *data;
  size_t bytes;
};
// A table in no particular order: the first blockCount entries are live, and the table itself is
// kept for reuse when the blocks are freed.
static Block *blocks;
static int blockCount, blockCapacity;

int standinOutstandingBlocks(void) { return blockCount; }

static void freeOutstandingBlocks() {
  for (int i = 0; i < blockCount; ++i) guardedFree(blocks[i].data, blocks[i].bytes);
  blockCount = 0;
}

static jmp_buf *errorReturn;
static char errorMessage[512], errorIdentifier[128];

jmp_buf *standinSetErrorReturn(jmp_buf *target) {
  jmp_buf *previous = errorReturn;
  errorReturn = target;
  // Cleared only when a call begins. Restoring a null target at the end of an outermost call
  // leaves the message and identifier for the test to read.
  if (target) errorMessage[0] = errorIdentifier[0] = '\0';
  return previous;
}

void standinSetErrorIdentifier(const char *identifier) {
  snprintf(errorIdentifier, sizeof errorIdentifier, "%s", identifier);
}

// Ends the current call. The message is copied before the jump, because it may lie in a frame that
// the jump abandons, as the local buffer of mexErrMsgIdAndTxt does. The blocks are freed directly,
// without opFree entries, so the log shows only the frees that the called function made itself.
void standinRaise(const char *message) {
  require(errorReturn != nullptr, "host error outside any call");
  snprintf(errorMessage, sizeof errorMessage, "%s", message);
  freeOutstandingBlocks();
  longjmp(*errorReturn, 1);
}

const char *standinErrorMessage(void) { return errorMessage; }
const char *standinErrorIdentifier(void) { return errorIdentifier; }

static size_t elementSize(standinClass cls) {
  switch (cls) {
    case standinDouble:
      return 8;
    case standinSingle:
      return 4;
    case standinInt32:
      return 4;
    case standinLogical:
      return 1;
    case standinChar:
      return 2;
    // Cells and structs have no element data, and standinCreate takes the zero as the sign to
    // allocate no buffers.
    default:
      return 0;
  }
}

// The calloc leaves the fields not set here null or zero, which standinDestroy relies on. A full
// 6-by-20 double array stores 120 elements in a block of 960 bytes.
mxArray *standinCreate(standinClass cls, mwSize rows, mwSize columns, bool complex, bool sparse,
                       mwSize stored) {
  mxArray *array = static_cast<mxArray *>(calloc(1, sizeof(mxArray)));
  array->cls = cls;
  array->rows = rows;
  array->columns = columns;
  array->sparse = sparse;
  // The argument `stored` counts only for sparse arrays; full ones ignore it, and callers here
  // pass 0.
  array->stored = sparse ? stored : rows * columns;
  array->bytes = elementSize(cls) * static_cast<size_t>(array->stored);
  if (elementSize(cls)) {
    array->real = guardedAlloc(array->bytes);
    if (complex) array->imag = guardedAlloc(array->bytes);
  }
  return array;
}

mxArray *standinCreateDouble(mwSize rows, mwSize columns, const double *values) {
  mxArray *array = standinCreate(standinDouble, rows, columns, false, false, 0);
  // An empty array copies nothing, so `values` may then be null.
  if (array->bytes) memcpy(array->real, values, array->bytes);
  return array;
}

mxArray *standinCreateString(const char *text) {
  mwSize length = static_cast<mwSize>(strlen(text));
  mxArray *array = standinCreate(standinChar, 1, length, false, false, 0);
  uint16_t *chars = static_cast<uint16_t *>(array->real);
  // Going through unsigned char prevents sign extension where char is signed: byte 0xE9 becomes
  // 0x00E9, not 0xFFE9.
  for (mwIndex i = 0; i < length; ++i) chars[i] = static_cast<unsigned char>(text[i]);
  return array;
}

double *standinImag(const mxArray *array) { return static_cast<double *>(array->imag); }

// Accepts null, which lets the recursion pass over struct slots that were never filled. Since a
// struct frees its values, an array stored in one must not be destroyed separately or stored in a
// second slot.
void standinDestroy(mxArray *array) {
  if (!array) return;
  guardedFree(array->real, array->bytes);
  guardedFree(array->imag, array->bytes);
  if (array->fieldCount) {
    for (mwIndex v = 0; v < array->rows * array->columns * static_cast<mwSize>(array->fieldCount);
         ++v)
      standinDestroy(array->values[v]);
    for (int f = 0; f < array->fieldCount; ++f) free(array->names[f]);
  }
  free(array->values);
  free(array->names);
  free(array);
}

// Covers the array's own data blocks only; the arrays held in a struct's fields stay writable.
void standinProtect(const mxArray *array) {
  guardedProtect(array->real, array->bytes);
  guardedProtect(array->imag, array->bytes);
}

standinClass standinClassOf(const mxArray *array) { return array->cls; }
int standinFieldCount(const mxArray *array) { return array->fieldCount; }
const char *standinFieldName(const mxArray *array, int field) { return array->names[field]; }

// Gives -1 for a name that is not there, and so for any array without fields. The comparison is
// exact, case included.
static int fieldNumber(const mxArray *array, const char *name) {
  for (int f = 0; f < array->fieldCount; ++f)
    if (strcmp(array->names[f], name) == 0) return f;
  return -1;
}

// The slot of field `field` of element `index`.
static mxArray **fieldSlot(const mxArray *array, mwIndex index, int field) {
  // In a struct with 7 fields, field 2 of element 1 is values[1 * 7 + 2], that is values[9].
  return &array->values[index * static_cast<mwIndex>(array->fieldCount) +
                        static_cast<mwIndex>(field)];
}

// Whether the struct has an element `index`; none is negative (where mwIndex is signed).
static bool hasElement(const mxArray *array, mwIndex index) {
  return static_cast<long long>(index) >= 0 && index < array->rows * array->columns;
}

const mxArray *standinGetField(const mxArray *array, mwIndex index, const char *name) {
  int field = fieldNumber(array, name);
  // Both checks come before fieldSlot, which does none of its own.
  if (field < 0 || !hasElement(array, index)) return nullptr;
  return *fieldSlot(array, index, field);
}

double *mxGetPr(const mxArray *array) {
  record(opGetPr, array);
  // The class is not checked: an int32 array's data also comes back as a double pointer.
  return static_cast<double *>(array->real);
}

void *mxGetData(const mxArray *array) {
  record(opGetData, array);
  return array->real;
}

mwSize mxGetM(const mxArray *array) {
  record(opGetM, array);
  return array->rows;
}

mwSize mxGetN(const mxArray *array) {
  record(opGetN, array);
  return array->columns;
}

mwSize mxGetNumberOfElements(const mxArray *array) {
  record(opGetNumberOfElements, array);
  return array->rows * array->columns;
}

mwSize mxGetNumberOfDimensions(const mxArray *array) {
  record(opGetNumberOfDimensions, array);
  return 2;
}

bool mxIsDouble(const mxArray *array) {
  record(opIsDouble, array);
  return array->cls == standinDouble;
}

bool mxIsSparse(const mxArray *array) {
  record(opIsSparse, array);
  return array->sparse;
}

bool mxIsComplex(const mxArray *array) {
  record(opIsComplex, array);
  return array->imag != nullptr;
}

bool mxIsChar(const mxArray *array) {
  record(opIsChar, array);
  return array->cls == standinChar;
}

const char *mxGetClassName(const mxArray *array) {
  record(opGetClassName, array);
  static const char *const kNames[] = {"double", "single", "int32", "logical",
                                       "char",   "cell",   "struct"};
  // Indexed by the enum value, so the names must stay in the order of standinClass.
  return kNames[array->cls];
}

// Copies as much as fits and returns 1 if the text was cut short or could not be read, 0 if it is
// whole. For "Seed", a length of 5 gives the full text and 0; a length of 4 gives "See" and 1.
int mxGetString(const mxArray *array, char *buffer, mwSize length) {
  record(opGetString, array)->length = length;
  // Not even the terminating NUL fits in a buffer of no bytes: nothing is written.
  if (array->cls != standinChar || length < 1) return 1;
  const uint16_t *chars = static_cast<const uint16_t *>(array->real);
  // One byte of the buffer is set aside for the terminating NUL.
  mwSize copied = array->stored < length - 1 ? array->stored : length - 1;
  for (mwIndex i = 0; i < copied; ++i) buffer[i] = static_cast<char>(chars[i] & 0xff);
  buffer[copied] = '\0';
  return copied < array->stored;
}

static standinCall *recordCreate(standinOp op, const mxArray *array, mwSize rows, mwSize columns) {
  standinCall *call = record(op, array);
  call->rows = rows;
  call->columns = columns;
  return call;
}

mxArray *mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity complexity) {
  mxArray *array = nullptr;
  // A create chosen to fail leaves array null, and the call is still logged below, with that null
  // pointer.
  if (!failsNow(createsUntilFailure))
    array = standinCreate(standinDouble, rows, columns, complexity == mxCOMPLEX, false, 0);
  // Logged after the creation, since the entry holds the pointer to the new array.
  recordCreate(opCreateDoubleMatrix, array, rows, columns)->complexity = complexity;
  return array;
}

mxArray *mxCreateLogicalMatrix(mwSize rows, mwSize columns) {
  mxArray *array = nullptr;
  if (!failsNow(createsUntilFailure))
    array = standinCreate(standinLogical, rows, columns, false, false, 0);
  recordCreate(opCreateLogicalMatrix, array, rows, columns);
  return array;
}

mxLogical *mxGetLogicals(const mxArray *array) {
  record(opGetLogicals, array);
  // Null for any other class, so that a gateway which mistakes one faults.
  return array->cls == standinLogical ? static_cast<mxLogical *>(array->real) : nullptr;
}

mxArray *mxCreateStructMatrix(mwSize rows, mwSize columns, int fieldCount,
                              const char **fieldNames) {
  require(fieldCount >= 0 && (fieldCount == 0 || fieldNames), "mxCreateStructMatrix: no names");
  for (int f = 0; f < fieldCount; ++f) {
    require(fieldNames[f] != nullptr, "mxCreateStructMatrix: a null field name");
    // Comparing each name with those before it covers every pair once. fieldNumber stops at its
    // first match, so a second field of the same name could not be reached.
    for (int g = 0; g < f; ++g)
      require(strcmp(fieldNames[f], fieldNames[g]) != 0, "mxCreateStructMatrix: duplicate field");
  }
  mxArray *array = nullptr;
  if (!failsNow(createsUntilFailure)) {
    array = standinCreate(standinStruct, rows, columns, false, false, 0);
    // Set only after standinCreate, which makes every struct without fields; the names and values
    // that go with the count follow at once.
    array->fieldCount = fieldCount;
    if (fieldCount) {
      size_t fields = static_cast<size_t>(fieldCount);
      array->names = static_cast<char **>(calloc(fields, sizeof(char *)));
      for (int f = 0; f < fieldCount; ++f) array->names[f] = strdup(fieldNames[f]);
      // One slot beyond those needed keeps the request above zero bytes for a struct without
      // elements, for which calloc might otherwise return null.
      array->values = static_cast<mxArray **>(
          calloc(static_cast<size_t>(rows) * static_cast<size_t>(columns) * fields + 1,
                 sizeof(mxArray *)));
    }
  }
  recordCreate(opCreateStructMatrix, array, rows, columns)->fieldCount = fieldCount;
  return array;
}

// Hands value over to the struct, which frees it when it is destroyed or the field is set again.
// The call is logged before the checks, each of which aborts the process.
void mxSetField(mxArray *array, mwIndex index, const char *name, mxArray *value) {
  standinCall *call = record(opSetField, array);
  call->index = index;
  call->value = value;
  snprintf(call->name, sizeof call->name, "%s", name ? name : "");
  require(array && array->cls == standinStruct, "mxSetField: not a struct");
  require(hasElement(array, index), "mxSetField: no such element");
  require(name != nullptr, "mxSetField: no name");
  int field = fieldNumber(array, name);
  require(field >= 0, "mxSetField: no such field");
  // MATLAB leaves the old value to the caller; here it goes, so that tests see no leak.
  mxArray *&slot = *fieldSlot(array, index, field);
  // Storing the same array again must not free it, or the slot would point to released memory.
  if (slot != value) standinDestroy(slot);
  slot = value;
}

// A new outstanding block of `bytes`, or the host error when none is to be had.
static void *allocate(standinOp op, size_t count, size_t size) {
  standinCall *call = record(op, nullptr);
  call->count = count;
  call->bytes = size;
  // Testing size first avoids a division by zero. Without the check, SIZE_MAX / 8 + 1 elements of
  // 8 bytes would wrap round to a request of 0 bytes.
  bool overflows = size && count > SIZE_MAX / size;
  void *data = nullptr;
  // The countdown runs first, so a request that overflows still counts as one of the k
  // allocations.
  if (!failsNow(allocsUntilFailure) && !overflows) data = guardedAlloc(count * size);
  // Does not return, so what follows has a valid block. The log entry keeps the null block that
  // record gave it.
  if (!data) standinRaise("Out of memory. The host could not allocate the memory asked for.");
  call->block = data;
  // The table grows to 16, 32, 64 entries and so on, always before the new block is written.
  if (blockCount == blockCapacity) {
    blockCapacity = blockCapacity ? 2 * blockCapacity : 16;
    blocks =
        static_cast<Block *>(realloc(blocks, static_cast<size_t>(blockCapacity) * sizeof(Block)));
    require(blocks != nullptr, "no memory for the table of blocks");
  }
  blocks[blockCount++] = Block{data, count * size};
  return data;
}

void *mxMalloc(size_t bytes) { return allocate(opMalloc, 1, bytes); }

// guardedAlloc gives zeroed memory already.
void *mxCalloc(size_t count, size_t bytes) { return allocate(opCalloc, count, bytes); }

void mxFree(void *block) {
  // Freeing null is logged too, though it releases nothing.
  record(opFree, nullptr)->block = block;
  if (!block) return;
  int i = 0;
  while (i < blockCount && blocks[i].data != block) ++i;
  require(i < blockCount, "mxFree: not an outstanding mxMalloc or mxCalloc block");
  guardedFree(blocks[i].data, blocks[i].bytes);
  // The last entry fills the gap, which is enough because the order of the table has no meaning.
  blocks[i] = blocks[--blockCount];
}
