#include "animation_pose.h"

#include "timeline.h"
#include "track_channels.h"
#include "track_keys.h"

namespace engine {
namespace {

bool Shown(double value) { return value > 0.5; }

struct Motion {
  bool moved = false;
  Vec3 position;
  Mat4 rotation;
  Vec3 scale{1, 1, 1};
  // Position, rotation or scale from a track; false for other channels.
  bool Take(const ModelTrack& track, double frame) {
    double v[4];
    switch (track.channel) {
      case CHANNEL_POSITION: EvaluateTrack(track, frame, v); position = {v[0], v[1], v[2]}; break;
      case CHANNEL_ROTATION: rotation = EvaluateRotation(track, frame); break;
      case CHANNEL_SCALE: EvaluateTrack(track, frame, v); scale = {v[0], v[1], v[2]}; break;
      default: return false;
    }
    moved = true;
    return true;
  }
  Mat4 Matrix() const { return Mat4::Scale(scale) * rotation * Mat4::Translation(position); }
};

void TakeLook(std::array<PartLook, 3>& looks, const ModelTrack& track, double frame) {
  double v[4];
  EvaluateTrack(track, frame, v);
  for (int part = 1; part <= 2; ++part) {
    if (track.index != 0 && track.index != part) continue;
    PartLook& look = looks[static_cast<size_t>(part)];
    if (track.channel == CHANNEL_COLOR) {
      look.hasColor = true;
      for (int c = 0; c < 3; ++c) look.color[c] = static_cast<float>(v[c]);
    } else if (track.channel == CHANNEL_OPACITY) {
      look.hasOpacity = true;
      look.opacity = static_cast<float>(v[0]);
    }
  }
}

void TakeLight(LightChange& light, const ModelTrack& track, double frame) {
  double v[4];
  EvaluateTrack(track, frame, v);
  if (track.channel == CHANNEL_LIGHT_ANGLES) {
    light.hasAngles = true;
    light.angle1 = static_cast<float>(v[0]);
    light.angle2 = static_cast<float>(v[1]);
  } else if (track.channel == CHANNEL_LIGHT_COLOR) {
    light.hasColor = true;
    for (int c = 0; c < 3; ++c) light.color[c] = static_cast<float>(v[c]);
  } else if (track.channel == CHANNEL_LIGHT_ON) {
    light.hasOn = true;
    light.on = Shown(v[0]);
  }
}

// The centre of a node's own meshes, where its characters turn and grow.
Vec3 MeshCentre(const Model& model, const ModelNode& node) {
  Box box;
  for (uint32_t m : node.meshes) {
    const ModelMesh& mesh = model.meshes[m];
    for (size_t v = 0; v < mesh.VertexCount(); ++v) box.Add({mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]});
  }
  return box.Empty() ? Vec3{} : box.Centre();
}

class PoseBuilder {
 public:
  PoseBuilder(const PoseRequest& request, Pose& pose) : request_(request), pose_(pose) {
    const PreparedModel* prepared = request.model;
    own_ = prepared ? &prepared->model : nullptr;
    const size_t nodes = own_ ? own_->nodes.size() : 0;
    if (prepared) pose.nodes = prepared->nodeMatrices;
    pose.nodeShown.assign(nodes, 1);
    pose.nodeLooks.resize(nodes);
    nodeMotion_.resize(nodes);
    nodeShown_.assign(nodes, 1);
    for (size_t i = 0; i < nodes; ++i) {
      const ModelNode& n = own_->nodes[i];
      const double degrees[3] = {n.rotationDeg[0], n.rotationDeg[1], n.rotationDeg[2]};
      nodeMotion_[i].position = {n.position[0], n.position[1], n.position[2]};
      nodeMotion_[i].rotation = Mat4::RotationXYZ(degrees);
      nodeMotion_[i].scale = {n.scale[0], n.scale[1], n.scale[2]};
    }
    charMotion_.resize(nodes);
    tau_ = RepeatedTime(request.frame, static_cast<int32_t>(request.playerFrames), request.repeatMode);
    pose.ownColours = (own_ && (own_->animTypes & 4)) || (request.animation && (request.animation->animTypes & 4));
  }

  void Run() {
    if (own_) Source(*own_, true);
    if (request_.animation) Source(*request_.animation, false);
    FinishNodes();
    FinishLattice();
  }

 private:
  double SourceTau(const Model& source) const { return StartedTime(tau_, request_.startFactor, (source.animTypes & 1) != 0); }
  static double FrameOf(const Model& source, double tau) { return source.frameCount > 1 ? tau * (source.frameCount - 1) : 0.0; }

  void Source(const Model& source, bool isOwn) {
    if (source.tracks.empty()) return;
    const double tau = SourceTau(source);
    const double frame = FrameOf(source, tau);
    Motion root;
    std::vector<double> starts;
    double spread = 0;
    const bool characters = own_ && own_->text.has_value();
    if (characters) {
      const ModelTextInfo info = source.text.value_or(*own_->text);
      spread = info.spread;
      starts = CharacterStarts(own_->nodes.size(), info.order, info.seed, spread);
    }
    for (const ModelTrack& track : source.tracks) {
      switch (track.target) {
        case TARGET_NODE:
          // A template's nodes are its own, not the model's.
          if (isOwn && track.index < nodeMotion_.size() && !nodeMotion_[track.index].Take(track, frame)) {
            double v[4];
            EvaluateTrack(track, frame, v);
            if (track.channel == CHANNEL_VISIBILITY) nodeShown_[track.index] = Shown(v[0]);
          }
          break;
        case TARGET_PART: {
          if (track.channel == CHANNEL_VISIBILITY) {
            double v[4];
            EvaluateTrack(track, frame, v);
            for (int part = 1; part <= 2; ++part) {
              if (track.index == 0 || track.index == part) pose_.partShown[part] = Shown(v[0]);
            }
          } else {
            TakeLook(pose_.partLooks, track, frame);
          }
          break;
        }
        case TARGET_LIGHT:
          if (track.index < pose_.lights.size()) TakeLight(pose_.lights[track.index], track, frame);
          break;
        case TARGET_LATTICE:
          if (track.channel == CHANNEL_LATTICE_OFFSET) latticeTracks_.push_back({&source, &track, frame});
          break;
        case TARGET_CHARACTER:
          if (characters) Characters(source, track, tau, starts, spread);
          break;
        case TARGET_ROOT:
          if (!root.Take(track, frame) && track.channel == CHANNEL_VISIBILITY) {
            double v[4];
            EvaluateTrack(track, frame, v);
            pose_.shown = Shown(v[0]);
          }
          break;
        default: break;
      }
    }
    if (root.moved) pose_.root = pose_.root * root.Matrix();
  }

  // Each character plays the track on its own share of the timeline.
  void Characters(const Model& source, const ModelTrack& track, double tau, const std::vector<double>& starts, double spread) {
    for (size_t c = 0; c < charMotion_.size(); ++c) {
      const double frame = FrameOf(source, CharacterTime(tau, starts[c], spread));
      if (charMotion_[c].Take(track, frame)) continue;
      if (track.channel == CHANNEL_VISIBILITY) {
        double v[4];
        EvaluateTrack(track, frame, v);
        nodeShown_[c] = nodeShown_[c] && Shown(v[0]);
      } else {
        TakeLook(pose_.nodeLooks[c], track, frame);
      }
    }
  }

  void FinishNodes() {
    if (!own_) return;
    bool anyNode = false;
    for (const Motion& m : nodeMotion_) anyNode = anyNode || m.moved;
    for (size_t i = 0; i < own_->nodes.size(); ++i) {
      const ModelNode& node = own_->nodes[i];
      const size_t parent = static_cast<size_t>(node.parent);
      if (anyNode) {
        const Motion& m = nodeMotion_[i];
        const Mat4 local = NodeLocal(node, m.position, m.rotation, m.scale);
        pose_.nodes[i] = node.parent >= 0 ? local * pose_.nodes[parent] : local;
      }
      pose_.nodeShown[i] = nodeShown_[i] && (node.parent < 0 || pose_.nodeShown[parent]);
    }
    // Characters turn and grow about their own centres and move in normalised units.
    const double unit = request_.model->normalisation.m[0];
    for (size_t c = 0; c < charMotion_.size(); ++c) {
      const Motion& m = charMotion_[c];
      if (!m.moved) continue;
      const Vec3 centre = MeshCentre(*own_, own_->nodes[c]);
      const Vec3 offset = unit > 1e-12 ? m.position * (1.0 / unit) : m.position;
      pose_.nodes[c] = Mat4::Translation(centre * -1.0) * Mat4::Scale(m.scale) * m.rotation * Mat4::Translation(centre) *
                       pose_.nodes[c] * Mat4::Translation(offset);
    }
  }

  // The model's own lattice with its own tracks, else the template's with the template's.
  void FinishLattice() {
    const Model* owner = own_ && own_->lattice ? own_ : request_.animation && request_.animation->lattice ? request_.animation : nullptr;
    if (!owner) return;
    Lattice lattice(*owner->lattice, request_.model ? request_.model->box : Box{});
    for (const LatticeTrack& t : latticeTracks_) {
      if (t.source != owner) continue;
      double v[4];
      EvaluateTrack(*t.track, t.frame, v);
      lattice.SetOffset(t.track->index, {v[0], v[1], v[2]});
    }
    if (lattice.Moved()) pose_.lattice = lattice;
  }

  struct LatticeTrack {
    const Model* source;
    const ModelTrack* track;
    double frame;
  };

  const PoseRequest& request_;
  Pose& pose_;
  const Model* own_ = nullptr;
  double tau_ = 0;
  std::vector<Motion> nodeMotion_, charMotion_;
  std::vector<uint8_t> nodeShown_;
  std::vector<LatticeTrack> latticeTracks_;
};

}  // namespace

void PartLook::Apply(MaterialRecord& material) const {
  if (hasColor) {
    for (int c = 0; c < 3; ++c) material.fColor[c] = std::fmin(std::fmax(color[c], 0.0f), 1.0f);
  }
  if (hasOpacity) {
    material.fOpacity = std::fmin(std::fmax(opacity, 0.0f), 100.0f);
    material.iOpacityMode = 1;
  }
}

bool Pose::AnyLightChange() const {
  for (const LightChange& l : lights) {
    if (l.hasAngles || l.hasColor || l.hasOn) return true;
  }
  return false;
}

uint32_t PlayerFrames(const PreparedModel* model, bool animationNamed, const Model* animation) {
  if (animationNamed) return animation ? animation->frameCount : 0;
  return model ? model->model.frameCount : 0;
}

Pose PoseAt(const PoseRequest& request) {
  Pose pose;
  PoseBuilder(request, pose).Run();
  return pose;
}

}  // namespace engine
