// The serial and network link texts, the list of serial ports and the port
// choice lists of the preferences pages.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "foundation/Registry.h"
#include "links/LinkSettings.h"

namespace fs = std::filesystem;

namespace {

// Checks the texts that describe a serial or network link, the list of serial ports found in a
// device folder, and the choice lists built from that list. The text tests build a setting, read
// its fields back one by one and look at what a reader leaves behind when a field is bad. The port
// tests fill a temporary folder with empty files, build the global port list from it and then ask
// for numbers, positions and choices, so BuildComPortList must run before the lookups. The last
// test swaps the global registry for a small store to see where the choice texts come from.
uint32_t Address(const char* dotted) {
    in_addr a{};
    EXPECT_EQ(inet_pton(AF_INET, dotted, &a), 1);
    return a.s_addr;
}

// The fields of a serial text read one by one.
struct SerialRead {
    bool portOk, baudOk, bitsOk, parityOk, stopOk, flowOk;
    long port, baud;
    uint8_t bits;
    int parity, stop, flow;
};

SerialRead ReadSerial(const CString& text) {
    // The fields start at zero, so a later 9600 baud or 8 data bits after a failed read proves
    // that the reader itself wrote the default. The six readers work on the same text
    // independently, and one bad field does not stop the others.
    SerialRead r{};
    r.portOk = GetSerialSettingPort(text, r.port);
    r.baudOk = GetSerialSettingBaud(text, r.baud);
    r.bitsOk = GetSerialSettingDataBits(text, r.bits);
    r.parityOk = GetSerialSettingParity(text, r.parity);
    r.stopOk = GetSerialSettingStopBits(text, r.stop);
    r.flowOk = GetSerialSettingFlow(text, r.flow);
    return r;
}

TEST(SerialSettings, FieldsSwappedOrOutOfRangeKeepTheirDefaults) {
    // Data bits and parity swapped: both fail and keep 8 and None.
    SerialRead r = ReadSerial(u"0,9600,N,8,1.0,5");
    EXPECT_TRUE(r.portOk && r.baudOk && r.stopOk && r.flowOk);
    EXPECT_FALSE(r.bitsOk);
    EXPECT_FALSE(r.parityOk);
    EXPECT_EQ(r.port, 0);
    EXPECT_EQ(r.baud, 9600);
    EXPECT_EQ(r.bits, 8);
    EXPECT_EQ(r.parity, CSerialPort::ParityNone);
    EXPECT_EQ(r.stop, CSerialPort::StopBitsOne);
    EXPECT_EQ(r.flow, CSerialPort::FlowXonXoff);

    r = ReadSerial(u"0x10,010,9,x,1.25,2");  // hexadecimal and octal integers
    EXPECT_TRUE(r.portOk && r.baudOk);
    // The prefixes decide the base: 0x10 is 16 and 010 is 8. The speed is not held against a list
    // of usual rates, as 8 is accepted.
    EXPECT_EQ(r.port, 16);
    EXPECT_EQ(r.baud, 8);
    EXPECT_FALSE(r.bitsOk || r.parityOk || r.stopOk || r.flowOk);
    EXPECT_EQ(r.bits, 8);
    EXPECT_EQ(r.parity, CSerialPort::ParityNone);
    EXPECT_EQ(r.stop, 0);
    EXPECT_EQ(r.flow, 0);

    r = ReadSerial(u"");  // nothing there: every default, every reader false
    EXPECT_FALSE(r.portOk || r.baudOk || r.bitsOk || r.parityOk || r.stopOk || r.flowOk);
    EXPECT_EQ(r.baud, 9600);
}

TEST(SerialSettings, ParityLettersAndStopBits) {
    const struct {
        const char16_t* field;
        // The first letter decides, in either case and after leading blanks, so "Odd" reads like
        // "O".
        int parity;
    } parities[] = {{u"E", 0}, {u"m", 1}, {u" n", 2}, {u"Odd", 3}, {u"s", 4}};
    for (const auto& p : parities) {
        // Starting from -1 shows that the reader wrote the value, even where the expected one is
        // 0. The stop bits below do the same, and there a refused field gives 0 and not the old
        // -1.
        int parity = -1;
        EXPECT_TRUE(GetSerialSettingParity(CString(u"1,9600,8,") + p.field + u",1.0,0", parity)) << ToUtf8(p.field);
        EXPECT_EQ(parity, p.parity) << ToUtf8(p.field);
    }
    const struct {
        const char16_t* field;
        bool ok;
        int stop;
    } stops[] = {{u"1", true, 0}, {u"1.5", true, 1}, {u"2.0", true, 2}, {u"1.25", false, 0}, {u"3", false, 0}};
    for (const auto& s : stops) {
        int stop = -1;
        EXPECT_EQ(GetSerialSettingStopBits(CString(u"1,9600,8,N,") + s.field + u",0", stop), s.ok) << ToUtf8(s.field);
        EXPECT_EQ(stop, s.stop) << ToUtf8(s.field);
    }
}

TEST(SerialSettings, BuildWritesAndReadsBack) {
    CString text;
    BuildSerialSettings(text, 3, 19200, 7, CSerialPort::ParityEven, CSerialPort::StopBitsTwo, CSerialPort::FlowXonXoff);
    EXPECT_EQ(text, u"3,19200,7,E,2.0,5");
    const SerialRead r = ReadSerial(text);
    EXPECT_TRUE(r.portOk && r.baudOk && r.bitsOk && r.parityOk && r.stopOk && r.flowOk);
    EXPECT_EQ(r.port, 3);
    EXPECT_EQ(r.baud, 19200);
    EXPECT_EQ(r.bits, 7);
    EXPECT_EQ(r.parity, CSerialPort::ParityEven);
    EXPECT_EQ(r.stop, CSerialPort::StopBitsTwo);
    EXPECT_EQ(r.flow, CSerialPort::FlowXonXoff);

    text.clear();
    BuildSerialSettings(text, 0, 9600, 8, CSerialPort::ParityNone, CSerialPort::StopBitsOneAndHalf, 0);
    EXPECT_EQ(text, u"0,9600,8,N,1.5,0");

    // Values outside the listed ones write nothing.
    text.clear();
    // Nine data bits, parity 5, stop bits 3 and flow 2 are outside the lists. Their fields stay
    // empty but the commas remain, so the fields that follow keep their places.
    BuildSerialSettings(text, 1, 9600, 9, 5, 3, 2);
    EXPECT_EQ(text, u"1,9600,,,,");
    // The text still counts as serial with four empty fields, so a true result here does not mean
    // that every field can be read.
    EXPECT_TRUE(IsSerialSettings(text));
}

TEST(NetworkSettings, TypeAddressAndPort) {
    const CString text = u"-1,192.168.1.20,1950";
    long type = 0;
    uint32_t address = 0;
    uint16_t port = 0;
    EXPECT_TRUE(GetNetworkSettingType(text, type));
    EXPECT_TRUE(GetNetworkSettingAddress(text, address));
    EXPECT_TRUE(GetNetworkSettingPort(text, port));
    EXPECT_EQ(type, -1);
    EXPECT_EQ(address, Address("192.168.1.20"));
    EXPECT_EQ(port, 1950);
    // The first field tells the two kinds apart: -1 marks a network link, so the same text is not
    // taken for a serial one.
    EXPECT_TRUE(IsNetworkSettings(text));
    EXPECT_FALSE(IsSerialSettings(text));

    // A port above 65535 does not make the reader fail: 70000 - 65536 leaves 4464.
    EXPECT_TRUE(GetNetworkSettingPort(u"-3,10.0.0.1,70000", port));
    EXPECT_EQ(port, 4464);  // the low 16 bits

    CString built;
    BuildNetworkSettings(built, -3, Address("10.1.2.3"), 4001);
    EXPECT_EQ(built, u"-3,10.1.2.3,4001");
    built.clear();
    BuildNetworkSettings(built, -4, Address("10.1.2.3"), 4001);  // no such network type
    EXPECT_EQ(built, u",10.1.2.3,4001");
    EXPECT_FALSE(IsNetworkSettings(u"-4,10.1.2.3,4001"));
    EXPECT_FALSE(IsNetworkSettings(u"x,10.1.2.3,4001"));
}

// A mistyped address is refused and never becomes 255.255.255.255.
TEST(NetworkSettings, MistypedAddressesAreRefused) {
    for (const char16_t* bad : {u"192.168.1.300", u"192.168.1", u"192.168..1", u"scoreboard", u"1.2.3.4.5",
                                u"", u"  "}) {
        // The 7 is there to be overwritten: a refused address must come back as 0, never as
        // whatever the caller had before. The same is asked of the reader that takes the address
        // out of a whole setting.
        uint32_t address = 7;
        EXPECT_FALSE(ParseIpAddress(bad, address)) << ToUtf8(bad);
        EXPECT_EQ(address, 0u) << ToUtf8(bad);
        address = 7;
        EXPECT_FALSE(GetNetworkSettingAddress(CString(u"-3,") + bad + u",1950", address)) << ToUtf8(bad);
        EXPECT_EQ(address, 0u) << ToUtf8(bad);
    }
    uint32_t address = 0;
    // This address has the value that inet_addr returns for an error, so success must be judged by
    // the returned bool and not by the number.
    EXPECT_TRUE(ParseIpAddress(u"255.255.255.255", address));
    EXPECT_EQ(address, 0xFFFFFFFFu);
    EXPECT_TRUE(ParseIpAddress(u" 10.0.0.9 ", address));
    EXPECT_EQ(address, Address("10.0.0.9"));
    // The text already present shows that the address is added at the end and does not replace it.
    CString out = u"at ";
    EXPECT_TRUE(FormatIpAddress(out, address));
    EXPECT_EQ(out, u"at 10.0.0.9");
}

// A folder of fake devices stands in for /dev.
class ComPortListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
        // Each test gets a folder of its own.
        char pattern[] = "/tmp/tarsion-dev-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dev = pattern;
    }
    void TearDown() override {
        // The port list is global and would otherwise carry this folder's ports into the next
        // test.
        ClearComPortList();
        std::error_code ec;
        fs::remove_all(dev, ec);
    }
    void Device(const char* name) { std::ofstream(dev / name) << ""; }
    fs::path dev;
};

TEST_F(ComPortListTest, PortsThatExistInAscendingOrder) {
    // Four of these names make it into the list. The others have no number, a letter, a leading
    // zero or an unknown prefix, and ttyS4 drops out only because of the lock below.
    for (const char* name : {"ttyS2", "ttyUSB1", "ttyS0", "ttyACM0", "ttyS", "ttySx", "ttyS01", "tty0", "ttyS4"})
        Device(name);
    // A port that another program holds locked is not listed.
    const int held = ::open((dev / "ttyS4").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the opened file, not to the process, so a second open within this
    // same test program meets it just as another program would.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    BuildComPortList(dev);
    ::close(held);
    ASSERT_EQ(theComPortList.GetCount(), 4);
    EXPECT_EQ(GetComPortNumber(0), 1);
    EXPECT_EQ(GetComPortNumber(1), 3);  // COM2 is missing
    EXPECT_EQ(GetComPortNumber(2), 102);
    EXPECT_EQ(GetComPortNumber(3), 201);
    // A position past the end gives 0, which is no port, while a port that is not listed gives the
    // position -1.
    EXPECT_EQ(GetComPortNumber(4), 0);
    EXPECT_EQ(FindComPortIndex(3), 1);
    EXPECT_EQ(FindComPortIndex(2), -1);
    CString name;
    FormatComPortName(3, name);
    EXPECT_EQ(name, u"COM3");

    BuildComPortList(dev / "missing");  // rebuilt from nothing
    EXPECT_EQ(theComPortList.GetCount(), 0);
}

TEST(ComPorts, PortNumbersAndDevicesMapBothWays) {
    const struct {
        const char* device;
        // Numbers start at 1 for ttyS0, 101 for ttyUSB0 and 201 for ttyACM0. ttyS100 would come
        // out as 101 and clash with ttyUSB0, so it gets 0, meaning no port.
        int port;
    } cases[] = {{"ttyS0", 1}, {"ttyS99", 100}, {"ttyUSB0", 101}, {"ttyACM7", 208}, {"ttyS100", 0}, {"ttyUSB", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SerialPortNumber(c.device), c.port) << c.device;
        if (c.port) {
            EXPECT_EQ(SerialDevicePath(c.port), fs::path("/dev") / c.device);
        }
    }
    EXPECT_TRUE(SerialDevicePath(0).empty());
    EXPECT_TRUE(SerialDevicePath(301).empty());
}

TEST_F(ComPortListTest, PortChoiceListsOfThePages) {
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2"}) Device(name);
    BuildComPortList(dev);
    const PortChoiceTexts texts{u"None", u"network (connect)", u"network (listen)", u"network (UDP)"};
    // Stands for the check whether a port is free, with COM2 taken by another link.
    auto freeButCom2 = [](int port) { return port != 2; };

    CArrayEx<CString> list;
    // The scoreboard gets None, COM1, COM3 and the three network kinds, six in all. The device
    // list below offers only the connecting kind, and the database list has no serial ports at
    // all.
    BuildPortChoiceList(list, PortChoiceScoreboard, 0, freeButCom2, texts);
    EXPECT_EQ(list.GetSize(), 6);
    EXPECT_EQ(list[1], u"COM1");
    EXPECT_EQ(list[2], u"COM3");
    EXPECT_EQ(list[5], u"network (UDP)");

    BuildPortChoiceList(list, PortChoiceDevice, 2, freeButCom2, texts);  // the link's own port stays
    ASSERT_EQ(list.GetSize(), 5);
    EXPECT_EQ(list[2], u"COM2");
    EXPECT_EQ(list[4], u"network (connect)");
    EXPECT_EQ(FindPortChoice(list, 2, texts), 2);
    // The lookup goes from connection type to position: -1 is the connecting kind, found last in
    // this list, and 0 is None. A kind the page does not offer gives -1.
    EXPECT_EQ(FindPortChoice(list, -1, texts), 4);
    EXPECT_EQ(FindPortChoice(list, -2, texts), -1);  // not offered here
    EXPECT_EQ(FindPortChoice(list, 0, texts), 0);

    BuildPortChoiceList(list, PortChoiceDatabase, 1, freeButCom2, texts);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[1], u"network (connect)");

    EXPECT_EQ(PortChoiceToConnectionType(0, u"None", texts), 0);
    EXPECT_EQ(PortChoiceToConnectionType(3, u"network (connect)", texts), -1);
    EXPECT_EQ(PortChoiceToConnectionType(4, u"network (listen)", texts), -2);
    EXPECT_EQ(PortChoiceToConnectionType(5, u"network (UDP)", texts), -3);
    // The number is taken from the text after "COM", not from the position in the list. A text too
    // short to hold one gives 0, the same as None.
    EXPECT_EQ(PortChoiceToConnectionType(1, u"COM12", texts), 12);
    EXPECT_EQ(PortChoiceToConnectionType(1, u"CO", texts), 0);
}

TEST(PortChoiceTexts, ComeFromTheStoreOrEnglishWithoutOne) {
    KRegistry* previous = theRegistry;
    // Without a registry the loader must fall back to its built-in English texts.
    theRegistry = nullptr;
    PortChoiceTexts texts = LoadPortChoiceTexts();
    EXPECT_EQ(texts.m_strNone, u"None");
    EXPECT_EQ(texts.m_strUdp, u"network (UDP)");

    KRegistry::RegisterTypes();
    static const char16_t* const table[] = {
        u"Strings\\:=", u"Strings\\Network\\:=", u"Strings\\Network\\Connect:String=Netz (verbinden)",
        u"Strings\\Network\\Listen:String=Netz (warten)", u"Strings\\Network\\UDP:String=Netz (UDP)",
        u"Strings\\Dialogs\\:=", u"Strings\\Dialogs\\Preferences\\:=",
        u"Strings\\Dialogs\\Preferences\\Communication\\:=",
        u"Strings\\Dialogs\\Preferences\\Communication\\None:String=Keine", nullptr};
    KRegistry store(table);
    theRegistry = &store;
    texts = LoadPortChoiceTexts();
    // The old registry is put back before the checks, so the global pointer does not outlive the
    // local store it pointed to.
    theRegistry = previous;
    EXPECT_EQ(texts.m_strNone, u"Keine");
    EXPECT_EQ(texts.m_strConnect, u"Netz (verbinden)");
    EXPECT_EQ(texts.m_strListen, u"Netz (warten)");
    EXPECT_EQ(texts.m_strUdp, u"Netz (UDP)");
}

}  // namespace
