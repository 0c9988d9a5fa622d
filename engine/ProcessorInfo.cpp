/*
 * Identifies the processor in two stages: CPUID answers say which extensions it reports, then each
 * reported one is tried by executing an instruction of it under a guard. GetProcessorInfo runs
 * both stages and fills the record, taking the model name from per-vendor tables. The CPUID
 * answers come through a replaceable function pointer. On other processors than x86 the probes are
 * null and identification ends at once with 0.
 */
#include "engine/ProcessorInfo.h"

#include "platform/os/InstructionGuard.h"

#include <cstdio>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define PROCESSOR_X86 1
#endif

namespace
{

constexpr size_t MODEL_NAME_SIZE = sizeof(ProcessorInfo::modelName);

#ifdef PROCESSOR_X86

CpuidRegisters ProcessorCpuid(unsigned int leaf)
{
    CpuidRegisters registers;
    __cpuid(leaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
    return registers;
}

void ProbeMmx()
{
    // The MMX registers share storage with the x87 floating-point stack. Without emms, later x87
    // code would find that stack marked as full.
    asm volatile("pxor %%mm0, %%mm0\n\temms" ::: "mm0");
}

void Probe3DNow()
{
    // 3DNow! uses the same shared registers, so femms frees them as emms does.
    asm volatile("pfrcp %%mm0, %%mm0\n\tfemms" ::: "mm0");
}

void ProbeSse()
{
    asm volatile("xorps %%xmm0, %%xmm0" ::: "xmm0");
}

void ProbeSse2()
{
    asm volatile("xorpd %%xmm0, %%xmm0" ::: "xmm0");
}

#else

CpuidRegisters ProcessorCpuid(unsigned int)
{
    return {};
}

// Elsewhere the x86 extensions never run.
void (*const ProbeMmx)() = nullptr;
void (*const Probe3DNow)() = nullptr;
void (*const ProbeSse)() = nullptr;
void (*const ProbeSse2)() = nullptr;

#endif

// A null instruction, as on other processors than x86, counts as not supported and is never
// called.
bool Probe(void (*instruction)())
{
    return instruction && RunsWithoutIllegalInstruction(instruction);
}

CpuidFunction cpuid = ProcessorCpuid;

const char* AmdModelName(int family, int model)
{
    switch (family) {
    case 4:
        return "AMD Am486";
    case 5:
        if (model <= 3)
            return "AMD K5";
        // Models 4 and 5 have no name here and give an empty text, not "Unknown".
        if (model <= 5)
            return "";
        if (model <= 7)
            return "AMD K6";
        if (model == 8)
            return "AMD K6-2";
        return "AMD K6-3";
    case 6:
        return "AMD ATHLON";
    default:
        return "";
    }
}

const char* IntelModelName(int family, int model)
{
    switch (family) {
    case 4:
        switch (model) {
        case 0:
        case 1:
            return "INTEL 486DX";
        case 2:
            return "INTEL 486SX";
        case 3:
            return "INTEL 486DX2";
        case 4:
            return "INTEL 486SL";
        case 5:
            return "INTEL 486SX2";
        case 7:
            return "INTEL 486DX2E";
        case 8:
            return "INTEL 486DX4";
        default:
            return "Unknown";
        }
    case 5:
        if (model >= 1 && model <= 3)
            return "INTEL Pentium";
        if (model == 4)
            return "INTEL Pentium-MMX";
        return "Unknown";
    case 6:
        switch (model) {
        case 1:
            return "INTEL Pentium-Pro";
        case 3:
        case 5:
            return "INTEL Pentium-II";
        case 6:
            return "INTEL Celeron";
        case 7:
            return "INTEL Pentium-III";
        default:
            return "Unknown";
        }
    // An unlisted family gives an empty text, while an unlisted model of a listed family gives
    // "Unknown".
    default:
        return "";
    }
}

} // namespace

int GetProcessorInfo(ProcessorInfo* info)
{
    if (info)
        *info = {};
    // The record has already been cleared, so a caller that ignores the result reads zeros and
    // empty texts.
    if (!IsCpuidSupported())
        return 0;

    CpuidRegisters vendor = cpuid(0);
    CpuidRegisters signature = cpuid(1);
    // Leaf 0x80000001 exists only when the highest extended leaf reaches it; below that its answer is noise.
    unsigned int extendedFlags = 0;
    if (cpuid(0x80000000).eax >= 0x80000001)
        extendedFlags = cpuid(0x80000001).edx;

    struct Feature {
        int bit;
        bool reported;
    };
    const Feature features[] = {
        {PROCESSOR_MMX, ((signature.edx >> 23) & 1) != 0},
        {PROCESSOR_3DNOW, ((extendedFlags >> 31) & 1) != 0},
        {PROCESSOR_SSE, ((signature.edx >> 25) & 1) != 0},
        {PROCESSOR_SSE2, ((signature.edx >> 26) & 1) != 0},
    };
    int processorFeatures = 0;
    int osFeatures = 0;
    for (const Feature& feature : features) {
        // An extension the processor does not report is not tried, so osFeatures is always a
        // subset of processorFeatures.
        if (!feature.reported)
            continue;
        processorFeatures |= feature.bit;
        if (IsFeatureSupportedByOs(feature.bit))
            osFeatures |= feature.bit;
    }

    if (info) {
        // Each field is four bits of the signature: 0x673 gives family 6, model 7, stepping 3,
        // which for Intel is named "INTEL Pentium-III". The extended family and model bits are
        // left out, so both values stay within 0 to 15.
        info->family = (signature.eax >> 8) & 15;
        info->model = (signature.eax >> 4) & 15;
        info->stepping = signature.eax & 15;
        // CPUID spreads the twelve vendor letters over ebx, edx, ecx in that order: "Genu",
        // "ineI", "ntel". Copying in the struct's order would scramble the name and the vendor
        // comparison would fail.
        memcpy(info->vendorName, &vendor.ebx, 4);
        memcpy(info->vendorName + 4, &vendor.edx, 4);
        memcpy(info->vendorName + 8, &vendor.ecx, 4);
        info->vendorName[12] = '\0';
        info->processorFeatures = processorFeatures;
        info->osFeatures = osFeatures;
        GetProcessorModelName(info->family, info->model, info->vendorName, info->modelName);
    }
    return processorFeatures;
}

bool IsCpuidSupported()
{
#ifdef PROCESSOR_X86
    // Leaf 0 answers the highest standard leaf, at least 1 wherever the instruction exists.
    return __get_cpuid_max(0, nullptr) != 0;
#else
    return false;
#endif
}

bool IsFeatureSupportedByOs(int feature)
{
    switch (feature) {
    case PROCESSOR_MMX:
        return Probe(ProbeMmx);
    case PROCESSOR_SSE:
        return Probe(ProbeSse);
    case PROCESSOR_SSE2:
        return Probe(ProbeSse2);
    case PROCESSOR_3DNOW:
        return Probe(Probe3DNow);
    default:
        return true;
    }
}

void GetProcessorModelName(int family, int model, const char* vendorName, char* modelName)
{
    const char* name = "Unknown";
    if (strncmp(vendorName, "AuthenticAMD", 12) == 0)
        name = AmdModelName(family, model);
    else if (strncmp(vendorName, "GenuineIntel", 12) == 0)
        name = IntelModelName(family, model);
    // The size is that of ProcessorInfo::modelName, not of the caller's buffer, which must be at
    // least as large.
    snprintf(modelName, MODEL_NAME_SIZE, "%s", name);
}

void SetCpuidFunction(CpuidFunction function)
{
    // Affects only the leaves GetProcessorInfo reads; IsCpuidSupported and the probes still use
    // the real processor.
    cpuid = function ? function : ProcessorCpuid;
}
