#ifndef TRACKPATHSPACETIMECUBEGL_H
#define TRACKPATHSPACETIMECUBEGL_H

#include "Visualizers/SpaceTimeCube/Widgets/spacetimecubeglvis.h"

#include <QVector3D>
#include <memory>
#include <vector>

class PlayBack;
class TrackPath;

// A track in the space-time cube: point i of n stands over its place on the
// map at height 2 i / n - 1, with drop lines to the floor, its shadow on the
// floor, a translucent red curtain between the two and a time grid. A
// cursor (step 300) grows the track in time.
//
// However long the track, a frame draws at most
// SpaceTimeCubeGeometry::kMaxDrawnPoints points of the line and the shadow
// and kMaxCurtainQuads curtain quads; only those are reprojected when the
// map moves. The track is borrowed: set null before it goes.
class TrackPathSpaceTimeCubeGL : public SpaceTimeCubeGLVis
{
    Q_OBJECT
public:
    static constexpr int kPlayStep = 300;

    explicit TrackPathSpaceTimeCubeGL(QWidget* parent = nullptr);
    ~TrackPathSpaceTimeCubeGL() override;

    void ReprojectPath() override;
    TrackPath* GetPath() const { return m_Track; }
    PlayBack* GetPlayBack() const { return m_Cursor.get(); }
    // The cube position of track point i (computed, not stored).
    QVector3D CubePoint(int index) const;
    // The drawn points' cube positions after the last reprojection.
    const std::vector<QVector3D>& GetCubePoints() const { return m_CubePoints; }
    const std::vector<int>& GetDrawnIndices() const { return m_Drawn; }
    // The points the last paint's line strip went through.
    int GetLastDrawnCount() const { return m_LastDrawn; }

public slots:
    void SetPath(TrackPath* path);
    void PlayPath();
    void PausePlayPath();
    void StopPlayPath();

protected:
    void paintGL() override;

private:
    QVector3D CubePointOf(int index) const;

    std::vector<QVector3D> m_CubePoints; // one per drawn index
    std::vector<int> m_Drawn;
    std::vector<int> m_Curtain;
    std::vector<QVector3D> m_CurtainPoints;
    TrackPath* m_Track = nullptr;
    std::unique_ptr<PlayBack> m_Cursor;
    int m_LastDrawn = 0;
};

#endif // TRACKPATHSPACETIMECUBEGL_H
