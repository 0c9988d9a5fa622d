/*
 * Checks how CPUID registers become a vendor, a model name, a signature and feature bits. The
 * fixture puts FixedCpuid in place of the real instruction, so a test fills the register tables
 * and then calls GetProcessorInfo. The name table is tested directly through
 * GetProcessorModelName, and on x86-64 the real processor is compared with what Linux lists in
 * /proc/cpuinfo.
 */
#include "engine/ProcessorInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

// Answers CPUID from the fixed registers below.
CpuidRegisters standardLeaves[2];
// Index 0 answers leaf 0x80000000 and index 1 answers leaf 0x80000001.
CpuidRegisters extendedLeaves[2];

// The subtraction is unsigned, so one comparison covers both ends of the extended range:
// 0x80000001 gives 1, while leaf 5 wraps to 0x80000005 and falls through. Leaves outside the
// tables answer with zero registers.
CpuidRegisters FixedCpuid(unsigned int leaf)
{
    if (leaf < 2)
        return standardLeaves[leaf];
    if (leaf - 0x80000000u < 2)
        return extendedLeaves[leaf - 0x80000000u];
    return {};
}

// CPUID spreads the vendor over EBX, EDX and ECX in that order: "GenuineIntel" becomes "Genu",
// "ineI" and "ntel". Twelve characters are read without looking for a terminator, so the text must
// be at least that long.
void SetVendor(const char* vendor)
{
    memcpy(&standardLeaves[0].ebx, vendor, 4);
    memcpy(&standardLeaves[0].edx, vendor + 4, 4);
    memcpy(&standardLeaves[0].ecx, vendor + 8, 4);
}

// The tables and the installed function are global. Zeroing them before a test and removing the
// function after it keeps one test's registers out of the next and lets ThisMachine reach the real
// processor.
class FixedProcessor : public testing::Test
{
protected:
    void SetUp() override
    {
        memset(standardLeaves, 0, sizeof(standardLeaves));
        memset(extendedLeaves, 0, sizeof(extendedLeaves));
        SetCpuidFunction(FixedCpuid);
    }
    void TearDown() override { SetCpuidFunction(nullptr); }
};

// The buffer starts full of 'x', so a call that wrote nothing could not pass for the empty name
// some models must give.
std::string ModelName(int family, int model, const char* vendor)
{
    char name[31];
    memset(name, 'x', sizeof(name));
    GetProcessorModelName(family, model, vendor, name);
    return name;
}

// Returns the value of the first line that starts with the key, skipping the colon and the blank
// after it: "stepping : 3" gives "3". As only the start is compared, a key that begins another
// field's name needs its following tab. An absent field gives an empty string.
std::string CpuinfoField(const std::string& key)
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.compare(0, key.size(), key) == 0) {
            size_t colon = line.find(':');
            return colon == std::string::npos ? std::string() : line.substr(colon + 2);
        }
    }
    return {};
}

} // namespace

TEST(ProcessorInfo, ModelNameTable)
{
    struct Case {
        const char* vendor;
        int family;
        int model;
        const char* name;
    };
    // Two results stand for a missing name and must not be mixed up. AMD models without an entry
    // and Intel family 15 give an empty string, while other Intel gaps and other vendors give
    // "Unknown".
    const Case cases[] = {
        {"AuthenticAMD", 4, 9, "AMD Am486"},
        {"AuthenticAMD", 5, 0, "AMD K5"},
        {"AuthenticAMD", 5, 3, "AMD K5"},
        {"AuthenticAMD", 5, 4, ""},
        {"AuthenticAMD", 5, 5, ""},
        {"AuthenticAMD", 5, 6, "AMD K6"},
        {"AuthenticAMD", 5, 7, "AMD K6"},
        {"AuthenticAMD", 5, 8, "AMD K6-2"},
        {"AuthenticAMD", 5, 9, "AMD K6-3"},
        {"AuthenticAMD", 5, 15, "AMD K6-3"},
        {"AuthenticAMD", 6, 2, "AMD ATHLON"},
        {"AuthenticAMD", 15, 1, ""},
        {"GenuineIntel", 4, 0, "INTEL 486DX"},
        {"GenuineIntel", 4, 1, "INTEL 486DX"},
        {"GenuineIntel", 4, 2, "INTEL 486SX"},
        {"GenuineIntel", 4, 3, "INTEL 486DX2"},
        {"GenuineIntel", 4, 4, "INTEL 486SL"},
        {"GenuineIntel", 4, 5, "INTEL 486SX2"},
        {"GenuineIntel", 4, 6, "Unknown"},
        {"GenuineIntel", 4, 7, "INTEL 486DX2E"},
        {"GenuineIntel", 4, 8, "INTEL 486DX4"},
        {"GenuineIntel", 4, 9, "Unknown"},
        {"GenuineIntel", 5, 0, "Unknown"},
        {"GenuineIntel", 5, 1, "INTEL Pentium"},
        {"GenuineIntel", 5, 3, "INTEL Pentium"},
        {"GenuineIntel", 5, 4, "INTEL Pentium-MMX"},
        {"GenuineIntel", 5, 5, "Unknown"},
        {"GenuineIntel", 6, 0, "Unknown"},
        {"GenuineIntel", 6, 1, "INTEL Pentium-Pro"},
        {"GenuineIntel", 6, 2, "Unknown"},
        {"GenuineIntel", 6, 3, "INTEL Pentium-II"},
        {"GenuineIntel", 6, 5, "INTEL Pentium-II"},
        {"GenuineIntel", 6, 6, "INTEL Celeron"},
        {"GenuineIntel", 6, 7, "INTEL Pentium-III"},
        {"GenuineIntel", 6, 8, "Unknown"},
        {"GenuineIntel", 15, 2, ""},
        {"CyrixInstead", 5, 4, "Unknown"},
        {"CentaurHauls", 6, 7, "Unknown"},
        {"", 0, 0, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelName(c.family, c.model, c.vendor), c.name) << c.vendor << " " << c.family << " " << c.model;
}

TEST(ProcessorInfo, VendorIsComparedOverTwelveCharacters)
{
    // The thirteenth character is ignored, but a vendor one character short does not match.
    EXPECT_EQ(ModelName(6, 7, "GenuineIntelX"), "INTEL Pentium-III");
    EXPECT_EQ(ModelName(6, 7, "GenuineInte"), "Unknown");
}

TEST_F(FixedProcessor, SignatureAndFeatureBitsFromTheLeaves)
{
    SetVendor("GenuineIntel");
    standardLeaves[0].eax = 2;
    standardLeaves[1].eax = 0x0683; // family 6, model 8, stepping 3
    standardLeaves[1].edx = (1u << 23) | (1u << 25) | (1u << 26);
    // The highest extended leaf has to reach 0x80000001, or the 3DNow! bit set in that leaf would
    // not count.
    extendedLeaves[0].eax = 0x80000001;
    extendedLeaves[1].edx = 1u << 31;

    ProcessorInfo info;
    // A field the call forgets to write keeps the 0x55 pattern and fails its check.
    memset(&info, 0x55, sizeof(info));
    int features = GetProcessorInfo(&info);

    EXPECT_EQ(features, PROCESSOR_MMX | PROCESSOR_SSE | PROCESSOR_SSE2 | PROCESSOR_3DNOW);
    EXPECT_EQ(info.processorFeatures, features);
    EXPECT_STREQ(info.vendorName, "GenuineIntel");
    EXPECT_STREQ(info.modelName, "Unknown");
    EXPECT_EQ(info.family, 6);
    EXPECT_EQ(info.model, 8);
    EXPECT_EQ(info.stepping, 3);
    // Whatever was reported, the record only claims operating-system support for what it reported.
    EXPECT_EQ(info.osFeatures & ~features, 0);
    // The record is optional; without one the call still returns the feature mask.
    EXPECT_EQ(GetProcessorInfo(nullptr), features);
}

TEST_F(FixedProcessor, EachFlagGivesItsOwnBit)
{
    struct Case {
        unsigned int edx;
        unsigned int extendedEdx;
        int features;
    };
    // The last row sets all bits except the four that matter, so a test of a neighbouring bit
    // would show up as an extra feature.
    const Case cases[] = {
        {1u << 23, 0, PROCESSOR_MMX},
        {1u << 25, 0, PROCESSOR_SSE},
        {1u << 26, 0, PROCESSOR_SSE2},
        {0, 1u << 31, PROCESSOR_3DNOW},
        {~((1u << 23) | (1u << 25) | (1u << 26)), 0x7FFFFFFF, 0},
    };
    extendedLeaves[0].eax = 0x80000008;
    for (const Case& c : cases) {
        // Leaf 0 stays zero in this test, so the flags of leaf 1 must count even when the highest
        // standard leaf reads 0.
        standardLeaves[1].edx = c.edx;
        extendedLeaves[1].edx = c.extendedEdx;
        EXPECT_EQ(GetProcessorInfo(nullptr), c.features) << std::hex << c.edx << " " << c.extendedEdx;
    }
}

TEST_F(FixedProcessor, NoExtendedLeavesMeansNo3DNow)
{
    extendedLeaves[1].edx = 1u << 31;
    // Bit 31 is set throughout and still must not count: 0 and 0x0D lie below the extended range,
    // and 0x80000000 ends one leaf before the one holding the flag.
    for (unsigned int highest : {0u, 0x0000000Du, 0x80000000u}) {
        extendedLeaves[0].eax = highest;
        EXPECT_EQ(GetProcessorInfo(nullptr) & PROCESSOR_3DNOW, 0) << std::hex << highest;
    }
}

TEST_F(FixedProcessor, FamilyFifteenHasNoModelName)
{
    ProcessorInfo info;
    for (const char* vendor : {"GenuineIntel", "AuthenticAMD"}) {
        SetVendor(vendor);
        // Family 15, model 1, stepping 2.
        standardLeaves[1].eax = 0x0F12;
        GetProcessorInfo(&info);
        EXPECT_EQ(info.family, 15);
        EXPECT_STREQ(info.modelName, "") << vendor;
    }
}

TEST(ProcessorInfo, OnlyTheFourExtensionsAreProbed)
{
    // Arguments other than a single extension flag come back as true, so a true result tells
    // something about the system only for one of the four flags.
    EXPECT_TRUE(IsFeatureSupportedByOs(0));
    EXPECT_TRUE(IsFeatureSupportedByOs(16));
    EXPECT_TRUE(IsFeatureSupportedByOs(3));
}

#if defined(__x86_64__)
TEST(ProcessorInfo, ThisMachine)
{
    ASSERT_TRUE(IsCpuidSupported());
    ProcessorInfo info;
    int features = GetProcessorInfo(&info);

    EXPECT_EQ(info.vendorName, CpuinfoField("vendor_id"));
    // The system shows the family and model with their extensions added; the record keeps the base fields.
    EXPECT_EQ(info.family, std::min(std::stoi(CpuinfoField("cpu family")), 15));
    // The tab keeps "model name" from matching. The mask takes off the extended part: a listed
    // model of 85 is 80 + 5, and the record holds 5.
    EXPECT_EQ(info.model, std::stoi(CpuinfoField("model\t")) & 15);
    EXPECT_EQ(info.stepping, std::stoi(CpuinfoField("stepping")));
    char expected[31];
    // The expected name comes from the same table, so the test holds on whatever processor runs
    // it.
    GetProcessorModelName(info.family, info.model, info.vendorName, expected);
    EXPECT_STREQ(info.modelName, expected);

    // Every x86-64 processor has MMX, SSE and SSE2, and the system runs them.
    int baseline = PROCESSOR_MMX | PROCESSOR_SSE | PROCESSOR_SSE2;
    EXPECT_EQ(features & baseline, baseline);
    EXPECT_EQ(info.osFeatures & baseline, baseline);
    EXPECT_TRUE(IsFeatureSupportedByOs(PROCESSOR_SSE2));
}
#endif
