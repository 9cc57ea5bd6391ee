#pragma once

class CDeviceSearcher;
class IPROTOCOL;
class ISerialPort;

// The parts of the main link that the connect flows drive besides the
// device: its port, the protocol exchanging on it, and the searcher that
// finds the unit's port. The top layer hands it down; all live until the
// process ends.
struct MainLink {
    ISerialPort *port = nullptr;
    IPROTOCOL *protocol = nullptr;
    CDeviceSearcher *searcher = nullptr;
};
