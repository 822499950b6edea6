/*
 * Tests TDataList, a list of 32-bit integers. Make and Values turn an initializer list into a list
 * and read a list back as a vector, so each case compares whole contents with one check. The tests
 * cover adding, deleting and clearing; Insert and Move; IndexOf, Sort and Remove, along with
 * CompareDataValues at the integer extremes; and EListError for indices out of range.
 */
#include "DataList.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

// Adds the values in order, so index i holds the i-th value given.
TDataList Make(std::initializer_list<std::int32_t> values)
{
    TDataList l;
    for (std::int32_t v : values) l.Add(v);
    return l;
}

std::vector<std::int32_t> Values(const TDataList& l)
{
    std::vector<std::int32_t> out;
    for (int i = 0; i < l.GetCount(); ++i) out.push_back(l.GetValue(i));
    return out;
}

// The index error names the index and leaves the list as it was.
template <typename F> void ExpectIndexError(TDataList& l, int index, F op)
{
    // The snapshot is taken before op runs, so the final comparison catches any change made before
    // the throw.
    const auto before = Values(l);
    try {
        op();
        // Reached only if op returned normally; an exception of another type is not caught here
        // and ends the test.
        ADD_FAILURE() << "no index error for " << index;
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
        EXPECT_EQ(e.Index(), index);
    }
    EXPECT_EQ(Values(l), before);
}

TEST(DataListTest, OrderedOperations)
{
    TDataList l;
    EXPECT_EQ(l.Add(3), 0);
    EXPECT_EQ(l.Add(-1), 1);
    EXPECT_EQ(l.Add(2), 2);
    EXPECT_EQ(l.GetCount(), 3);
    l.Delete(0);
    EXPECT_EQ(Values(l), (std::vector<std::int32_t>{-1, 2}));
    l.Clear();
    EXPECT_EQ(l.GetCount(), 0);
}

TEST(DataListTest, InsertAndMove)
{
    struct Case {
        std::initializer_list<std::int32_t> start;
        // For Insert, a is the index and b the value; for Move, a is the source and b the
        // destination. Example: Move(0, 2) on {1, 2, 3} takes the 1 out and puts it at index 2,
        // giving {2, 3, 1}.
        int a, b;
        bool move;
        std::vector<std::int32_t> want;
    };
    const Case cases[] = {
        {{1, 2}, 0, 7, false, {7, 1, 2}},
        {{1, 2}, 2, 7, false, {1, 2, 7}},
        {{}, 0, 7, false, {7}},
        {{1, 2, 3}, 0, 2, true, {2, 3, 1}},
        {{1, 2, 3}, 2, 0, true, {3, 1, 2}},
        {{1, 2, 3}, 1, 1, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        TDataList l = Make(c.start);
        if (c.move) l.Move(c.a, c.b);
        else l.Insert(c.a, c.b);
        EXPECT_EQ(Values(l), c.want) << c.a << "," << c.b;
    }
}

// Looking up, sorting and taking out by value, each on the list it starts from.
TEST(DataListTest, ValueOperations)
{
    enum Op { IndexOf, Sort, Remove };
    struct Case {
        Op op;
        std::initializer_list<std::int32_t> start;
        std::int32_t value;
        int wantIndex;
        std::vector<std::int32_t> want;
    };
    const Case cases[] = {
        {IndexOf, {}, 5, -1, {}},
        {IndexOf, {5, 1, 5, 2}, 5, 0, {5, 1, 5, 2}},
        {IndexOf, {5, 1, 5, 2}, 2, 3, {5, 1, 5, 2}},
        {IndexOf, {5, 1, 5, 2}, 9, -1, {5, 1, 5, 2}},
        {Sort, {3, -1, 2}, 0, -1, {-1, 2, 3}},
        {Sort, {2, 2, -7, 2}, 0, -1, {-7, 2, 2, 2}},
        // Extremes that a subtracting comparison would get wrong.
        {Sort, {INT32_MAX, INT32_MIN, 0, -1}, 0, -1, {INT32_MIN, -1, 0, INT32_MAX}},
        {Sort, {}, 0, -1, {}},
        {Remove, {5, 1, 5, 2}, 5, -1, {1, 2}},
        {Remove, {5, 5, 5}, 5, -1, {}},
        {Remove, {1, 2}, 9, -1, {1, 2}},
        {Remove, {}, 9, -1, {}},
    };
    for (const Case& c : cases) {
        TDataList l = Make(c.start);
        // Only IndexOf sets index, so Sort and Remove cases expect -1. IndexOf returns the first
        // match: 5 in {5, 1, 5, 2} gives 0, not 2.
        int index = -1;
        switch (c.op) {
        case IndexOf: index = l.IndexOf(c.value); break;
        case Sort: l.Sort(); break;
        case Remove: l.Remove(c.value); break;
        }
        EXPECT_EQ(index, c.wantIndex) << int(c.op) << " " << c.value;
        EXPECT_EQ(Values(l), c.want) << int(c.op) << " " << c.value;
        if (c.op == Remove) {
            // Remove takes out every copy, so no match is left.
            EXPECT_EQ(l.IndexOf(c.value), -1);
        }
    }
    // The comparison gives exactly -1, 0 or 1, even at the extremes.
    EXPECT_EQ(CompareDataValues(INT32_MIN, INT32_MAX), -1);
    EXPECT_EQ(CompareDataValues(INT32_MAX, INT32_MIN), 1);
    EXPECT_EQ(CompareDataValues(7, 7), 0);
}

TEST(DataListTest, IndexErrorsChangeNothing)
{
    TDataList l = Make({1, 2, 3});
    ExpectIndexError(l, 3, [&] { l.GetValue(3); });
    ExpectIndexError(l, -1, [&] { l.GetValue(-1); });
    ExpectIndexError(l, 3, [&] { l.Delete(3); });
    // Insert accepts an index equal to the count (it appends), so 4 is the first bad index here,
    // while GetValue and Delete already fail at 3.
    ExpectIndexError(l, 4, [&] { l.Insert(4, 9); });
    ExpectIndexError(l, -1, [&] { l.Insert(-1, 9); });
    ExpectIndexError(l, 3, [&] { l.Move(0, 3); });
    ExpectIndexError(l, 5, [&] { l.Move(5, 0); });
    // Move checks both indices even when they are equal.
    ExpectIndexError(l, 3, [&] { l.Move(3, 3); });
    TDataList empty;
    ExpectIndexError(empty, 0, [&] { empty.Delete(0); });
}

} // namespace
