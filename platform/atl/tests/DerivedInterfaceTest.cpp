/*
 * Checks that a dual interface derived from another dual interface works through names and
 * DISPIDs, through its type information and through direct slot calls. Two member lists declare
 * IDevice and ILaser, and CLaser implements both with a little state that the test sets and reads
 * back. One test drives a single object by late binding first, then through its slots, then
 * compares the described slot offsets with the declared order. Its steps build on each other: the
 * power put early is what Reset must later clear.
 */
#include <gtest/gtest.h>

#include "platform/atl/AtlBase.h"

// A dual interface that extends another: the base's slots and DISPIDs come
// first, and both answer through the derived interface's IDispatch.
#define IDEVICE_MEMBERS(M)                           \
  M(PROPGET, 1, Name, (RETVAL BSTR* name))           \
  M(METHOD, 2, Reset, ())
YREL_DUAL_INTERFACE(IDevice, IDispatch, IDEVICE_MEMBERS, 0x6E2F5B20, 0x8D32, 0x4F1C, 0xAB, 0x52, 0x22, 0x3C, 0x71,
                    0x4D, 0x8E, 0x01);

struct LaserCalibration {
  double wavelength;  // nanometres
  double power;       // milliwatts
};
enum enumLaserState { eLaserOff = 0, eLaserWarmingUp = 5, eLaserReady = 7 };

// The order of the entries sets the slots, while the number in each sets the DISPID, so the two
// need not agree: State has DISPID 12 and yet stands before Power with 10. A get and a put of one
// property share a DISPID.
#define ILASER_MEMBERS(M)                                          \
  M(PROPGET, 12, State, (RETVAL enumLaserState* state))           \
  M(PROPPUT, 12, State, (enumLaserState state))                   \
  M(PROPGET, 10, Power, (RETVAL FLOAT* milliwatts))                \
  M(PROPPUT, 10, Power, (FLOAT milliwatts))                        \
  M(METHOD, 11, Pulse, (LONG count, OPTIONAL LONG spacing, RETVAL LONG* total)) \
  M(METHOD, 13, ReadCalibration, (LaserCalibration* table, LONG count))
YREL_DUAL_INTERFACE(ILaser, IDevice, ILASER_MEMBERS, 0x6E2F5B21, 0x8D32, 0x4F1C, 0xAB, 0x52, 0x22, 0x3C, 0x71, 0x4D,
                    0x8E, 0x02);

namespace {

class CLaser : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<ILaser> {
 public:
  BEGIN_COM_MAP(CLaser)
  COM_INTERFACE_ENTRY(ILaser)
  COM_INTERFACE_ENTRY(IDevice)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHODIMP get_Name(BSTR* name) override {
    *name = SysAllocString(u"Argon");
    return S_OK;
  }
  STDMETHODIMP Reset() override {
    power_ = 0;
    return S_OK;
  }
  STDMETHODIMP ReadCalibration(LaserCalibration* table, LONG count) override {
    // The caller's array must have room for count entries; a count of zero or less writes nothing.
    // Entry 1 gets 488.0 + 1 = 489.0.
    for (LONG i = 0; i < count; ++i) table[i] = {488.0 + i, power_};
    return S_OK;
  }
  STDMETHODIMP get_State(enumLaserState* state) override {
    *state = state_;
    return S_OK;
  }
  STDMETHODIMP put_State(enumLaserState state) override {
    state_ = state;
    return S_OK;
  }
  STDMETHODIMP get_Power(FLOAT* milliwatts) override {
    *milliwatts = power_;
    return S_OK;
  }
  STDMETHODIMP put_Power(FLOAT milliwatts) override {
    power_ = milliwatts;
    return S_OK;
  }
  // A spacing of zero counts as one, so leaving it out gives 3 * 1 = 3 for three pulses, and a
  // spacing of 4 gives 12. A caller's explicit zero cannot be told from an omitted argument.
  STDMETHODIMP Pulse(LONG count, LONG spacing, LONG* total) override {
    *total = count * (spacing ? spacing : 1);
    return S_OK;
  }

 private:
  FLOAT power_ = 0;
  enumLaserState state_ = eLaserOff;
};

TEST(DerivedInterface, BaseMembersAnswerThroughTheDerivedInterface) {
  CComObject<CLaser>* laser = nullptr;
  ASSERT_EQ(CComObject<CLaser>::CreateInstance(&laser), S_OK);
  // CreateInstance returns the object without a counted reference, so the driver's reference is
  // what keeps laser alive from here on.
  CComDispatchDriver driver(static_cast<ILaser*>(laser));

  CComVariant name;
  ASSERT_EQ(driver.GetPropertyByName(u"name", &name), S_OK);
  EXPECT_TRUE(name == CComVariant(u"Argon"));
  CComVariant power(2.5);
  ASSERT_EQ(driver.PutPropertyByName(u"Power", &power), S_OK);
  CComVariant got;
  ASSERT_EQ(driver.GetProperty(10, &got), S_OK);
  EXPECT_TRUE(got == CComVariant(2.5f));  // converted to the parameter's VT_R4
  ASSERT_EQ(driver.InvokeN(u"Reset", {}), S_OK);
  ASSERT_EQ(driver.GetProperty(10, &got), S_OK);
  EXPECT_TRUE(got == CComVariant(0.0f));

  // Enumerations travel as 32-bit integers.
  CComVariant ready(static_cast<SHORT>(eLaserReady));
  // A 16-bit 7 goes in, and the read below must give a 32-bit 7, since the comparison includes the
  // type.
  ASSERT_EQ(driver.PutPropertyByName(u"State", &ready), S_OK);
  ASSERT_EQ(driver.GetPropertyByName(u"State", &got), S_OK);
  EXPECT_TRUE(got == CComVariant(static_cast<LONG>(eLaserReady)));

  // A structure array reaches its slot, but not through IDispatch.
  LaserCalibration table[2];
  CComQIPtr<ILaser> direct(driver.p);
  ASSERT_EQ(direct->ReadCalibration(table, 2), S_OK);
  EXPECT_EQ(table[1].wavelength, 489.0);
  // The number of arguments is right, so the refusal comes from the parameter's type and not from
  // the count.
  EXPECT_EQ(driver.InvokeN(u"ReadCalibration", {0, 0}), DISP_E_BADVARTYPE);

  // An optional value parameter left out arrives as zero.
  CComVariant total;
  ASSERT_EQ(driver.InvokeN(u"Pulse", {3}, &total), S_OK);
  EXPECT_TRUE(total == CComVariant(3));
  ASSERT_EQ(driver.InvokeN(u"Pulse", {3, 4}, &total), S_OK);
  EXPECT_TRUE(total == CComVariant(12));

  // Slots: the base's after IDispatch's, then the derived interface's.
  CComPtr<ITypeInfo> info;
  ASSERT_EQ(driver->GetTypeInfo(0, 0, &info), S_OK);
  FUNCDESC* desc = nullptr;
  ASSERT_EQ(info->GetFuncDesc(0, &desc), S_OK);
  EXPECT_EQ(desc->memid, 1);
  // oVft is an offset in bytes: IDispatch fills slots 0 to 6, so Name sits in slot 7.
  EXPECT_EQ(desc->oVft, 7 * sizeof(void*));
  info->ReleaseFuncDesc(desc);
  // Index 2 follows the base's Name and Reset, which makes it the get of State in slot 9.
  ASSERT_EQ(info->GetFuncDesc(2, &desc), S_OK);
  EXPECT_EQ(desc->memid, 12);
  EXPECT_EQ(desc->oVft, 9 * sizeof(void*));
  EXPECT_EQ(desc->elemdescFunc.tdesc.vt, VT_I4);
  info->ReleaseFuncDesc(desc);

  // The C++ slots agree: calling the base's slot through the derived pointer.
  CComQIPtr<IDevice> device(static_cast<ILaser*>(laser));
  CComBSTR name2;
  ASSERT_EQ(device->get_Name(&name2), S_OK);
  EXPECT_EQ(name2.ToUtf8(), "Argon");
}

}  // namespace
