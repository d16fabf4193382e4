// One laser shot: the angles and distances the laser reports for one aim.
// A mark measured by the laser keeps its control and target shots in this
// form, and a flight keeps its near and far control points in it (a control
// point whose horizontal distance is 0 is not set). Angles in arc-seconds,
// distances in metres; the data file holds both the same way.
#pragma once

class CFileEx;

class CRanjorComponent {
public:
    CRanjorComponent() = default;
    void Reset() { *this = CRanjorComponent(); }
    bool operator==(const CRanjorComponent& other) const = default;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    int m_nHorizAngle = 0;
    int m_nVertAngle = 0;
    double m_dSlopeDist = 0.0;
    double m_dHorizDist = 0.0;
    double m_dHeightDiff = 0.0;
};

// A laser control point of a flight is a shot of the same form.
using CLaserControls = CRanjorComponent;
