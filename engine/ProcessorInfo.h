#pragma once

// Processor identification for the start-up banner: vendor, model name and the instruction-set extensions
// that the processor reports and that actually execute. Only logged; nothing depends on it.

// Feature bits of ProcessorInfo::processorFeatures and ProcessorInfo::osFeatures.
constexpr int PROCESSOR_MMX = 1;
constexpr int PROCESSOR_SSE = 2;
constexpr int PROCESSOR_SSE2 = 4;
constexpr int PROCESSOR_3DNOW = 8;

struct ProcessorInfo {
    char vendorName[13];
    char modelName[31];
    int family;
    int model;
    int stepping;
    int processorFeatures;
    int osFeatures;
};

// The processor feature bits, 0 when the processor cannot be identified. Clears and fills the record when given.
int GetProcessorInfo(ProcessorInfo* info);
bool IsCpuidSupported();
// Executes one instruction of the extension and reports whether it ran. Other bits answer true untried.
bool IsFeatureSupportedByOs(int feature);
// Writes the model name of the vendor's family and model into modelName (at least 31 bytes); empty when the
// table has none.
void GetProcessorModelName(int family, int model, const char* vendorName, char* modelName);

struct CpuidRegisters {
    unsigned int eax;
    unsigned int ebx;
    unsigned int ecx;
    unsigned int edx;
};

// The source of CPUID answers. Tests set fixed values; null restores the processor's own.
using CpuidFunction = CpuidRegisters (*)(unsigned int leaf);
void SetCpuidFunction(CpuidFunction function);
