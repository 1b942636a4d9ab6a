// The stand-in host's own operations for char, logical and struct arrays and scratch memory:
// what they give, what they record, where their buffers end, what they free and when.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "guardedbuffer.h"
#include "hostcall.h"

namespace {

// The volatile access keeps the compiler from dropping a read whose value is unused; the death
// tests depend on the read really happening.
void readByte(const void *p) { (void)*static_cast<const volatile unsigned char *>(p); }

// A data buffer the host gives out, and how to give it back.
struct Buffer {
  const unsigned char *data;
  size_t bytes;
  mxArray *array;  // destroyed afterwards, when not null
  void *block;     // given to mxFree afterwards, when not null
};

// The table holds a function rather than a buffer, so each test makes its own in SetUp and nothing
// is allocated while the table is initialised. Where zeroed is false, the bytes need only be
// readable.
struct BufferCase {
  const char *name;
  Buffer (*make)();
  bool zeroed;
};

void PrintTo(const BufferCase &c, std::ostream *os) { *os << c.name; }

Buffer logicals(int rows, int columns) {
  mxArray *a = mxCreateLogicalMatrix(rows, columns);
  return {mxGetLogicals(a), static_cast<size_t>(rows) * columns, a, nullptr};
}

Buffer text(const char *t) {
  mxArray *a = standinCreateString(t);
  // Characters take two bytes each, so "RANSAC" has a buffer of 12 bytes.
  return {static_cast<unsigned char *>(mxGetData(a)), 2 * strlen(t), a, nullptr};
}

Buffer block(void *p, size_t bytes) { return {static_cast<unsigned char *>(p), bytes, nullptr, p}; }

const BufferCase kBufferCases[] = {
    {"logical 1x5", [] { return logicals(1, 5); }, true},
    {"logical 3x4", [] { return logicals(3, 4); }, true},
    {"logical 1x0", [] { return logicals(1, 0); }, true},
    {"char 'RANSAC'", [] { return text("RANSAC"); }, false},
    {"char ''", [] { return text(""); }, false},
    {"mxMalloc(13)", [] { return block(mxMalloc(13), 13); }, false},
    {"mxMalloc(0)", [] { return block(mxMalloc(0), 0); }, false},
    {"mxCalloc(3, 8)", [] { return block(mxCalloc(3, 8), 24); }, true},
};

class GuardedBuffers : public ::testing::TestWithParam<BufferCase> {
 protected:
  void SetUp() override { buffer = GetParam().make(); }
  // Both calls run for every case, and one of them gets null: a buffer belongs either to an array
  // or to a scratch block.
  void TearDown() override {
    standinDestroy(buffer.array);
    mxFree(buffer.block);
  }
  Buffer buffer;
};

TEST_P(GuardedBuffers, EveryByteUpToTheEndIsThere) {
  // An empty buffer may have a null address; the loop then reads nothing, and the test below still
  // needs the read at its end to fault.
  if (buffer.bytes) {
    ASSERT_NE(buffer.data, nullptr);
  }
  for (size_t i = 0; i < buffer.bytes; ++i) {
    readByte(buffer.data + i);
    if (GetParam().zeroed) {
      ASSERT_EQ(buffer.data[i], 0) << "byte " << i;
    }
  }
}

TEST_P(GuardedBuffers, AReadOnePastTheEndFaults) {
  // EXPECT_DEATH runs the read in a child process, so the fault doesn't end the test program. The
  // empty pattern accepts whatever the dying child prints.
  EXPECT_DEATH(readByte(buffer.data + buffer.bytes), "");
}

INSTANTIATE_TEST_SUITE_P(Table, GuardedBuffers, ::testing::ValuesIn(kBufferCases));

TEST(StandinCreateString, HoldsOneTwoByteElementPerCharacter) {
  // The escape stands last because a hexadecimal digit after it would be taken as part of it. The
  // element must come out as 0xe9; widening a signed char would give 0xffe9.
  mxArray *a = standinCreateString("Seed\xe9");
  EXPECT_EQ(standinClassOf(a), standinChar);
  EXPECT_EQ(mxGetM(a), mwSize{1});
  EXPECT_EQ(mxGetN(a), mwSize{5});
  const uint16_t *chars = static_cast<const uint16_t *>(mxGetData(a));
  const uint16_t expected[] = {'S', 'e', 'e', 'd', 0xe9};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(chars[i], expected[i]) << "element " << i;
  EXPECT_TRUE(mxIsChar(a));
  EXPECT_FALSE(mxIsDouble(a));
  standinDestroy(a);
}

// mxGetString into a buffer of exactly `length` bytes, which ends at an inaccessible page.
struct GetStringCase {
  const char *text;  // null: a 1-by-3 double array instead
  int rows;          // of the char array, its characters in column-major order
  int length;
  const char *copied;  // what the buffer then starts with; null: nothing written
  int result;
};

void PrintTo(const GetStringCase &c, std::ostream *os) {
  *os << (c.text ? c.text : "(double)") << " in " << c.rows << " rows, length " << c.length;
}

const GetStringCase kGetStringCases[] = {
    {"RANSAC", 1, 7, "RANSAC", 0},   // an exact fit
    {"RANSAC", 1, 16, "RANSAC", 0},  // room to spare, left alone
    {"RANSAC", 1, 6, "RANSA", 1},    // one character short
    {"RANSAC", 1, 1, "", 1},         // room for the NUL only
    {"RANSAC", 1, 0, nullptr, 1},    // room for nothing
    {"", 1, 1, "", 0},               // empty text
    {"", 1, 0, nullptr, 1},          // empty text, room for nothing
    {"abcdef", 2, 7, "abcdef", 0},   // a 2-by-3 char matrix: all six elements
    {"abcdef", 3, 5, "abcd", 1},     // a 3-by-2 one, cut short
    {nullptr, 1, 8, nullptr, 1},     // not a char array
};

class MxGetString : public ::testing::TestWithParam<GetStringCase> {};

TEST_P(MxGetString, CopiesWhatFitsAndSaysWhetherItWasAll) {
  const GetStringCase &c = GetParam();
  mxArray *a;
  if (c.text) {
    int n = static_cast<int>(strlen(c.text));
    // Column count is length over rows: "abcdef" in 2 rows is 2-by-3, and empty text is 1-by-0. A
    // text's length must be a multiple of its rows, or the division rounds down and the loop below
    // writes more elements than the array has.
    a = standinCreate(standinChar, static_cast<mwSize>(n ? c.rows : 1),
                      static_cast<mwSize>(n / c.rows), false, false, 0);
    uint16_t *chars = static_cast<uint16_t *>(mxGetData(a));
    for (int i = 0; i < n; ++i) chars[i] = static_cast<unsigned char>(c.text[i]);
  } else {
    a = standinCreate(standinDouble, 1, 3, false, false, 0);
  }
  // Protection comes after the filling, since the array is read-only from here on.
  standinProtect(a);
  size_t bytes = static_cast<size_t>(c.length);
  char *buffer = static_cast<char *>(guardedAlloc(bytes));
  // The filler shows which bytes mxGetString touched, so a copied text in the table must not rely
  // on containing this character.
  memset(buffer, '#', bytes);
  // Drops what building the array recorded, so that the one entry expected below is mxGetString's
  // own.
  standinClearLog();
  EXPECT_EQ(mxGetString(a, buffer, static_cast<mwSize>(c.length)), c.result);
  ASSERT_EQ(standinLogSize(), 1);
  EXPECT_EQ(standinLogEntry(0)->op, opGetString);
  EXPECT_EQ(standinLogEntry(0)->array, a);
  EXPECT_EQ(standinLogEntry(0)->length, static_cast<mwSize>(c.length));
  // Counts the terminating NUL too: "RANSAC" with length 16 writes 7 bytes, and bytes 7 to 15 must
  // still hold the filler. With nothing copied the whole buffer must be untouched.
  size_t written = c.copied ? strlen(c.copied) + 1 : 0;
  if (c.copied) {
    EXPECT_STREQ(buffer, c.copied);
  }
  for (size_t i = written; i < bytes; ++i)
    EXPECT_EQ(buffer[i], '#') << "byte " << i << " was written";
  guardedFree(buffer, bytes);
  standinDestroy(a);
}

INSTANTIATE_TEST_SUITE_P(Table, MxGetString, ::testing::ValuesIn(kGetStringCases));

TEST(MxGetLogicals, GivesNullForOtherClasses) {
  // The logical getter checks the class instead of handing out whatever data the array has.
  for (standinClass cls : {standinDouble, standinChar, standinInt32, standinStruct}) {
    mxArray *a = standinCreate(cls, 2, 2, false, false, 0);
    EXPECT_EQ(mxGetLogicals(a), nullptr) << "class " << cls;
    standinDestroy(a);
  }
}

// Structs: copied names, one value per field and element, replaced values destroyed.
mxArray *doubleValue(double v) { return standinCreateDouble(1, 1, &v); }
const double *dataPointer(const mxArray *a) { return mxGetPr(a); }

TEST(StructArrays, CopyTheNamesAndStartWithNoValues) {
  char names[3][8] = {"F", "inliers", "report"};
  const char *pointers[] = {names[0], names[1], names[2]};
  mxArray *s = mxCreateStructMatrix(2, 3, 3, pointers);
  // Overwrites the caller's names after the creation: a struct that had kept the pointers would
  // now show x's.
  memset(names, 'x', sizeof names);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(standinClassOf(s), standinStruct);
  EXPECT_EQ(mxGetM(s), mwSize{2});
  EXPECT_EQ(mxGetN(s), mwSize{3});
  EXPECT_EQ(fieldNamesOf(s), (std::vector<std::string>{"F", "inliers", "report"}));
  for (int e = 0; e < 6; ++e)
    for (const char *name : {"F", "inliers", "report"})
      EXPECT_EQ(standinGetField(s, e, name), nullptr) << name << " of " << e;
  EXPECT_EQ(mxGetPr(s), nullptr);
  standinDestroy(s);
}

TEST(StructArrays, HoldOneValuePerFieldAndElement) {
  const char *names[] = {"a", "b"};
  mxArray *s = mxCreateStructMatrix(1, 3, 2, names);
  for (int e = 0; e < 3; ++e)
    for (int f = 0; f < 2; ++f) mxSetField(s, e, names[f], doubleValue(10 * e + f));
  for (int e = 0; e < 3; ++e)
    for (int f = 0; f < 2; ++f) EXPECT_EQ(scalarFieldOf(s, names[f], e), 10 * e + f);
  // Looking up an unknown field or an index outside 0 to 2 gives null, whereas mxSetField with
  // such arguments aborts, as the misuse table below expects.
  EXPECT_EQ(standinGetField(s, 0, "c"), nullptr);
  EXPECT_EQ(standinGetField(s, 3, "a"), nullptr);
  EXPECT_EQ(standinGetField(s, -1, "a"), nullptr);
  standinDestroy(s);
}

TEST(StructArrays, KeepAValueStoredAgainInTheSameField) {
  const char *names[] = {"a"};
  mxArray *s = mxCreateStructMatrix(1, 1, 1, names);
  mxArray *v = doubleValue(4);
  mxSetField(s, 0, "a", v);
  // Storing the value that is already there must not count as a replacement: destroying the old
  // value would destroy the new one as well, and the read of v below would fault.
  mxSetField(s, 0, "a", v);
  EXPECT_EQ(standinGetField(s, 0, "a"), v);
  EXPECT_EQ(mxGetPr(v)[0], 4);
  standinDestroy(s);
}

using StructDeathTest = ::testing::TestWithParam<mxArray *(*)()>;

// Whatever replaces a value, the old one's data is gone afterwards.
TEST_P(StructDeathTest, ReplacingAValueDestroysTheOldOne) {
  const char *names[] = {"a", "b"};
  mxArray *s = mxCreateStructMatrix(1, 2, 2, names);
  mxArray *old = doubleValue(1);
  // The address is taken while the array lives, because after the replacement the array itself
  // can't be asked for it.
  const double *oldData = dataPointer(old);
  mxSetField(s, 1, "b", old);
  // Made before the old value goes, so it can't be given the old one's memory, which would keep
  // oldData readable.
  mxArray *replacement = GetParam()();
  mxSetField(s, 1, "b", replacement);
  EXPECT_EQ(standinGetField(s, 1, "b"), replacement);
  EXPECT_DEATH(readByte(oldData), "");
  standinDestroy(s);
}

// Null is the second replacement, which empties the field. Its lambda needs the written return
// type: a deduced std::nullptr_t would not convert to the parameter's function pointer type.
INSTANTIATE_TEST_SUITE_P(Replacements, StructDeathTest,
                         ::testing::Values([] { return doubleValue(2); },
                                           []() -> mxArray * { return nullptr; }));

// The value y hangs two levels down, so destroying outer has to go through inner to reach it.
// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(StructArraysDeathTest, AreDestroyedWithEveryValueTheyHold) {
  const char *outerNames[] = {"inner", "x"}, *innerNames[] = {"y"};
  mxArray *outer = mxCreateStructMatrix(1, 1, 2, outerNames);
  mxArray *inner = mxCreateStructMatrix(1, 1, 1, innerNames);
  mxArray *x = doubleValue(1), *y = doubleValue(2);
  const double *xData = dataPointer(x), *yData = dataPointer(y);
  mxSetField(inner, 0, "y", y);
  mxSetField(outer, 0, "inner", inner);
  mxSetField(outer, 0, "x", x);
  standinDestroy(outer);
  EXPECT_DEATH(readByte(xData), "");
  EXPECT_DEATH(readByte(yData), "");
}

struct Misuse {
  const char *name;
  void (*act)();
};

void PrintTo(const Misuse &m, std::ostream *os) { *os << m.name; }

// The struct has elements 0 and 1 and fields "a" and "b", so a caller picks one wrong argument and
// leaves the rest valid. It isn't destroyed, as the process is expected to end inside mxSetField.
void setInto(int index, const char *name) {
  const char *names[] = {"a", "b"};
  mxSetField(mxCreateStructMatrix(2, 1, 2, names), index, name, nullptr);
}

const Misuse kMisuses[] = {
    {"a field the struct lacks", [] { setInto(0, "c"); }},
    {"an element past the last", [] { setInto(2, "a"); }},
    {"a negative element", [] { setInto(-1, "a"); }},
    {"a null field name", [] { setInto(0, nullptr); }},
    {"a field of a double array",
     [] { mxSetField(standinCreate(standinDouble, 1, 1, false, false, 0), 0, "a", nullptr); }},
    {"duplicate field names",
     [] {
       const char *names[] = {"a", "b", "a"};
       mxCreateStructMatrix(1, 1, 3, names);
     }},
    {"mxFree of a block never given",
     [] {
       // A real, writable address that mxMalloc didn't give out, so the host has to know its own
       // blocks to reject it.
       static char notABlock[8];
       mxFree(notABlock);
     }},
    {"mxFree of a block already freed",
     [] {
       void *p = mxMalloc(8);
       mxFree(p);
       mxFree(p);
     }},
    {"mxFree inside a block", [] { mxFree(static_cast<char *>(mxMalloc(8)) + 1); }},
    {"a host error outside any call", [] { mexErrMsgTxt("no call"); }},
};

class MisuseDeathTest : public ::testing::TestWithParam<Misuse> {};

// The pattern tells an abort with the host's own message from a plain crash, which would die
// without this text.
TEST_P(MisuseDeathTest, Aborts) { EXPECT_DEATH(GetParam().act(), "stand-in host: "); }

INSTANTIATE_TEST_SUITE_P(Table, MisuseDeathTest, ::testing::ValuesIn(kMisuses));

#if MEXFRAME_ERROR_IDENTIFIERS
// Errors with identifiers: the message formatted as by printf, the identifier kept for the
// test, and the name the call was made by as mexFunctionName.
void raisesWithIdentifier(int, mxArray *[], int, const mxArray *[]) {
  // The message goes through printf formatting, so %% comes out as a single percent sign.
  mexErrMsgIdAndTxt("epipolar:test:what", "%s: %d%% of %s", mexFunctionName(), 7, "this");
}
void raisesWithoutIdentifier(int, mxArray *[], int, const mxArray *[]) { mexErrMsgTxt("plain"); }

TEST(ErrorIdentifiers, AreKeptWithTheMessageAndForgottenByTheNextCall) {
  mxArray *plhs[1] = {nullptr};
  // Set before the call, which reads it through mexFunctionName. The name outlives the call, hence
  // the reset to "" at the end of the test.
  standinSetFunctionName("renamed");
  standinClearLog();
  // standinInvoke gives 1 for a call that ended in a host error and 0 for one that returned.
  ASSERT_EQ(standinInvoke(raisesWithIdentifier, 1, plhs, 0, nullptr), 1);
  EXPECT_STREQ(standinErrorIdentifier(), "epipolar:test:what");
  EXPECT_STREQ(standinErrorMessage(), "renamed: 7% of this");
  // One entry for two host calls: asking for mexFunctionName isn't recorded.
  ASSERT_EQ(standinLogSize(), 1);
  EXPECT_EQ(standinLogEntry(0)->op, opErrMsgIdAndTxt);
  ASSERT_EQ(standinInvoke(raisesWithoutIdentifier, 1, plhs, 0, nullptr), 1);
  // An error without an identifier must clear the previous one, or a test would read a stale
  // identifier beside a new message.
  EXPECT_STREQ(standinErrorIdentifier(), "");
  EXPECT_STREQ(standinErrorMessage(), "plain");
  standinSetFunctionName("");
}
#endif

// Warnings: the call goes on; the last one's text (and identifier, where the host takes one)
// is kept for the test until the next call.
void warnsTwice(int, mxArray *[], int, const mxArray *[]) {
  mexWarnMsgTxt("first");
#if MEXFRAME_ERROR_IDENTIFIERS
  // Both branches yield the same text, so the test can check one message: here %% is formatted to
  // a percent sign, in the other branch the text is passed as it stands.
  mexWarnMsgIdAndTxt("epipolar:test:warned", "%d%% of %s", 7, "this");
#else
  mexWarnMsgTxt("7% of this");
#endif
}
void warnsNot(int, mxArray *[], int, const mxArray *[]) {}

TEST(Warnings, KeepTheLastOfACallAndLetItGoOn) {
  mxArray *plhs[1] = {nullptr};
  standinClearLog();
  ASSERT_EQ(standinInvoke(warnsTwice, 1, plhs, 0, nullptr), 0);
  EXPECT_STREQ(standinWarningMessage(), "7% of this");
  // Both warnings are in the log although the message kept is the second one's.
  ASSERT_EQ(standinLogSize(), 2);
  EXPECT_EQ(standinLogEntry(0)->op, opWarnMsgTxt);
#if MEXFRAME_ERROR_IDENTIFIERS
  EXPECT_STREQ(standinWarningIdentifier(), "epipolar:test:warned");
  EXPECT_EQ(standinLogEntry(1)->op, opWarnMsgIdAndTxt);
#else
  EXPECT_STREQ(standinWarningIdentifier(), "");
#endif
  // A call that warns of nothing must still clear the text and identifier left by the call before
  // it.
  ASSERT_EQ(standinInvoke(warnsNot, 1, plhs, 0, nullptr), 0);
  EXPECT_STREQ(standinWarningMessage(), "");
  EXPECT_STREQ(standinWarningIdentifier(), "");
}

TEST(ClassNames, AreTheHostsSpellings) {
  const standinClass classes[] = {standinDouble, standinSingle, standinInt32, standinLogical,
                                  standinChar,   standinCell,   standinStruct};
  const char *names[] = {"double", "single", "int32", "logical", "char", "cell", "struct"};
  // The two tables run in step, the k-th name belonging to the k-th class; a class added to one
  // needs its name in the other and a higher bound here.
  for (int k = 0; k < 7; ++k) {
    mxArray *a = standinCreate(classes[k], 1, 1, false, false, 0);
    EXPECT_STREQ(mxGetClassName(a), names[k]);
    standinDestroy(a);
  }
}

// Scratch memory: what a call leaves outstanding after either ending, and an allocation that
// the host cannot satisfy ending the call.

// Allocates three blocks, frees the second, then raises a host error when nlhs is 1.
void allocatingFunction(int nlhs, mxArray *[], int, const mxArray *[]) {
  void *a = mxMalloc(8);
  // The block that gets freed is the one from mxCalloc, so the test can find the two survivors by
  // looking for opMalloc in the log.
  void *b = mxCalloc(2, 4);
  void *c = mxMalloc(16);
  (void)a;
  (void)c;
  mxFree(b);
  // nlhs serves as the switch between the two endings, since the function is called without
  // arguments.
  if (nlhs == 1) mexErrMsgTxt("after allocating");
}

struct BlockCase {
  bool raises;
  int outstanding;
};

void PrintTo(const BlockCase &c, std::ostream *os) {
  *os << (c.raises ? "host error" : "return") << ", " << c.outstanding << " outstanding";
}

class Blocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Blocks, AreFreedWhenACallEndsInAnErrorAndLeftWhenItReturns) {
  // The count spans tests, so a block left by an earlier one would spoil the numbers below.
  ASSERT_EQ(standinOutstandingBlocks(), 0);
  HostCall call = callDeliverable(allocatingFunction, GetParam().raises ? 1 : 0, {});
  EXPECT_EQ(call.raisedError, GetParam().raises);
  EXPECT_EQ(call.outstandingBlocks, GetParam().outstanding);
  std::vector<const void *> kept;  // the blocks given and not freed by the function
  for (const standinCall &op : call.log)
    if (op.op == opMalloc) kept.push_back(op.block);
  ASSERT_EQ(kept.size(), 2u);
  for (const void *p : kept) {
    // After an error the host has freed the blocks and a read must fault. After a normal return
    // they're still readable, and the test has to free them itself.
    if (GetParam().raises)
      EXPECT_DEATH(readByte(p), "");
    else
      readByte(p);
  }
  if (!GetParam().raises)
    for (const void *p : kept) mxFree(const_cast<void *>(p));
  EXPECT_EQ(standinOutstandingBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Blocks, ::testing::Values(BlockCase{false, 2}, BlockCase{true, 0}));

// Kept outside the function because a call ended by a host error doesn't come back to report how
// far it got.
int allocationsMade;

void threeAllocations(int, mxArray *[], int, const mxArray *[]) {
  allocationsMade = 0;
  for (int i = 0; i < 3; ++i) {
    void *p = i == 1 ? mxCalloc(4, 8) : mxMalloc(24);
    static_cast<char *>(p)[0] = 1;
    // Counted after the allocation has returned and been written to, so the one that fails isn't
    // included.
    ++allocationsMade;
  }
}

class FailingAllocation : public ::testing::TestWithParam<int> {};

// The k-th allocation ends the call at once: nothing after it runs, it is the last host call,
// and the blocks before it are freed.
TEST_P(FailingAllocation, EndsTheCallInAHostError) {
  int k = GetParam();
  standinFailAlloc(k);
  HostCall call = callDeliverable(threeAllocations, 1, {});
  EXPECT_TRUE(call.raisedError);
  EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << call.message;
  // With k = 2, one allocation was completed and the log has two entries, the second being the
  // mxCalloc with a null block.
  EXPECT_EQ(allocationsMade, k - 1);
  ASSERT_EQ(call.log.size(), static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) {
    EXPECT_EQ(call.log[i].op, i == 1 ? opCalloc : opMalloc);
    EXPECT_EQ(call.log[i].block == nullptr, i == k - 1) << "allocation " << i;
  }
  EXPECT_EQ(call.outstandingBlocks, 0);
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, FailingAllocation, ::testing::Values(1, 2, 3));

TEST(FailingAllocation, FiresNoEarlierThanAskedAndCanBeCancelled) {
  // The call makes three allocations, so a failure set for the fourth must not fire in it.
  standinFailAlloc(4);
  HostCall call = callDeliverable(threeAllocations, 1, {});
  EXPECT_FALSE(call.raisedError) << call.message;
  EXPECT_EQ(call.outstandingBlocks, 3);
  // Cancels the pending failure, which could otherwise strike the first allocation of the next
  // call.
  standinFailAlloc(0);
  // The log holds nothing but the three allocations, so every entry's block is freed. This comes
  // before call is assigned again, which discards the addresses.
  for (const standinCall &op : call.log) mxFree(const_cast<void *>(op.block));
  call = callDeliverable(threeAllocations, 1, {});
  EXPECT_FALSE(call.raisedError) << call.message;
  for (const standinCall &op : call.log) mxFree(const_cast<void *>(op.block));
  EXPECT_EQ(standinOutstandingBlocks(), 0);
}

void oversizedCalloc(int, mxArray *[], int, const mxArray *[]) {
  // Half the largest size_t times 4 doesn't fit in a size_t, so the host must notice the overflow
  // rather than allocate the wrapped product.
  mxCalloc(static_cast<size_t>(-1) / 2, 4);
  mexErrMsgTxt("not reached");
}

TEST(FailingAllocation, AlsoEndsACallocWhoseSizeOverflows) {
  HostCall call = callDeliverable(oversizedCalloc, 1, {});
  EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << call.message;
  // The failed allocation is the one entry: the memory error it raises isn't recorded as a call of
  // its own.
  ASSERT_EQ(call.log.size(), 1u);
  EXPECT_EQ(call.log[0].block, nullptr);
}

// Three results: a double, a logical and a struct, each left null when its create fails.
void threeCreates(int, mxArray *plhs[], int, const mxArray *[]) {
  const char *names[] = {"samples", "inliers"};
  plhs[0] = mxCreateDoubleMatrix(3, 3, mxREAL);
  plhs[1] = mxCreateLogicalMatrix(1, 7);
  plhs[2] = mxCreateStructMatrix(1, 1, 2, names);
}

class FailingCreate : public ::testing::TestWithParam<int> {};

TEST_P(FailingCreate, GivesNullForTheKthCreateOnly) {
  int k = GetParam();
  standinFailCreate(k);
  HostCall call = callDeliverable(threeCreates, 3, {});
  ASSERT_FALSE(call.raisedError) << call.message;
  ASSERT_EQ(call.results.size(), 3u);
  const standinOp ops[] = {opCreateDoubleMatrix, opCreateLogicalMatrix, opCreateStructMatrix};
  const mwSize rows[] = {3, 1, 1}, columns[] = {3, 7, 1};
  ASSERT_EQ(call.log.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // With k = 0 nothing is set to fail, and as i never equals -1 each result must exist.
    EXPECT_EQ(call.results[i] == nullptr, i == k - 1) << "create " << i;
    EXPECT_EQ(call.log[i].op, ops[i]);
    EXPECT_EQ(call.log[i].array, call.results[i]);
    // The size asked for is recorded for a failed create too, whose array is null like its result
    // slot.
    EXPECT_EQ(call.log[i].rows, rows[i]);
    EXPECT_EQ(call.log[i].columns, columns[i]);
  }
  EXPECT_EQ(call.log[2].fieldCount, 2);
  if (call.results[1]) {
    EXPECT_EQ(logicalsOf(call.results[1]), std::vector<mxLogical>(7, 0));
  }
  if (call.results[2]) {
    EXPECT_EQ(fieldNamesOf(call.results[2]).size(), 2u);
  }
  destroyResults(call);
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, FailingCreate, ::testing::Values(0, 1, 2, 3));

// Every new operation is recorded with its arguments, in order.
void everyNewOperation(int, mxArray *plhs[], int, const mxArray *prhs[]) {
  char buffer[8];
  // Leaving early would make the log too short, which the test's check of its size catches.
  if (!mxIsChar(prhs[0])) return;
  mxGetString(prhs[0], buffer, sizeof buffer);
  mxArray *inliers = mxCreateLogicalMatrix(1, 4);
  mxGetLogicals(inliers)[2] = 1;
  const char *names[] = {"inliers"};
  plhs[0] = mxCreateStructMatrix(1, 1, 1, names);
  // The struct owns the logical array from here on, so destroying the result frees both.
  mxSetField(plhs[0], 0, "inliers", inliers);
  void *a = mxMalloc(24), *b = mxCalloc(3, 8);
  // Freed in the opposite order to the allocations, so that the log must match each mxFree with
  // its own block and not just with its position.
  mxFree(b);
  mxFree(a);
  // Freeing null does nothing to the blocks but still leaves an entry, with a null block.
  mxFree(nullptr);
}

TEST(Recording, GivesEveryNewOperationWithItsArguments) {
  const mxArray *option = textArgument("Seed");
  HostCall call = callDeliverable(everyNewOperation, 1, {option});
  ASSERT_FALSE(call.raisedError) << call.message;
  const std::vector<standinCall> &log = call.log;
  const standinOp ops[] = {opIsChar,
                           opGetString,
                           opCreateLogicalMatrix,
                           opGetLogicals,
                           opCreateStructMatrix,
                           opSetField,
                           opMalloc,
                           opCalloc,
                           opFree,
                           opFree,
                           opFree};
  // Ends the test on a wrong size, because the checks below index the log up to entry 10.
  ASSERT_EQ(log.size(), sizeof ops / sizeof ops[0]);
  for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].op, ops[i]) << "call " << i;
  EXPECT_EQ(log[0].array, option);
  EXPECT_EQ(log[1].array, option);
  EXPECT_EQ(log[1].length, mwSize{8});
  const mxArray *inliers = log[2].array;
  EXPECT_EQ(log[3].array, inliers);
  EXPECT_EQ(log[4].array, call.result);
  EXPECT_EQ(log[4].fieldCount, 1);
  EXPECT_EQ(log[5].array, call.result);
  EXPECT_EQ(log[5].index, mwIndex{0});
  EXPECT_STREQ(log[5].name, "inliers");
  EXPECT_EQ(log[5].value, inliers);
  // mxMalloc is recorded as one item of 24 bytes, while mxCalloc keeps its 3 items of 8 bytes
  // apart instead of their product.
  EXPECT_EQ(log[6].count, 1u);
  EXPECT_EQ(log[6].bytes, 24u);
  EXPECT_EQ(log[7].count, 3u);
  EXPECT_EQ(log[7].bytes, 8u);
  EXPECT_EQ(log[8].block, log[7].block);
  EXPECT_EQ(log[9].block, log[6].block);
  EXPECT_EQ(log[10].block, nullptr);
  EXPECT_EQ(call.outstandingBlocks, 0);
  EXPECT_EQ(logicalsOf(fieldOf(call.result, "inliers")), (std::vector<mxLogical>{0, 0, 1, 0}));
  destroyResults(call);
  destroyArguments({option});
}

// The result slots a test call provides: exactly max(1, nlhs), the next one faulting.
void writesPastTheSlots(int nlhs, mxArray *plhs[], int, const mxArray *[]) {
  // Slot 0 exists even when no output is asked for, so the first slot beyond is 1 for nlhs 0 and
  // 1, and 3 for nlhs 3.
  plhs[nlhs > 1 ? nlhs : 1] = nullptr;
}

class ResultSlotsDeathTest : public ::testing::TestWithParam<int> {};

TEST_P(ResultSlotsDeathTest, EndWhereTheResultsAskedForEnd) {
  // The whole call runs in the child process, slots included, so the fault leaves the parent's
  // host state alone.
  EXPECT_DEATH(callDeliverable(writesPastTheSlots, GetParam(), {}), "");
}

INSTANTIATE_TEST_SUITE_P(Table, ResultSlotsDeathTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
