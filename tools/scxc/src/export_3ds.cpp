#include "export_3ds.h"

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "model_pose.h"

namespace scxc {

bool Export3ds(const engine::Model& model, const std::string& path, std::string& error) {
  aiScene scene;
  const std::vector<engine::Mat4> matrices = engine::NodeMatrices(model);
  // One assimp mesh per (node, mesh) pair, positions baked into the node's rest pose.
  std::vector<aiMesh*> meshes;
  for (size_t n = 0; n < model.nodes.size(); ++n) {
    for (uint32_t index : model.nodes[n].meshes) {
      const engine::ModelMesh& source = model.meshes[index];
      auto* mesh = new aiMesh;
      mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
      mesh->mMaterialIndex = model.materials.empty() ? 0 : source.material;
      mesh->mName = source.name;
      mesh->mNumVertices = static_cast<unsigned>(source.VertexCount());
      mesh->mVertices = new aiVector3D[mesh->mNumVertices];
      if (!source.uvs.empty()) {
        mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
        mesh->mNumUVComponents[0] = 2;
      }
      for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const engine::Vec3 p = matrices[n].Point({source.positions[v * 3], source.positions[v * 3 + 1], source.positions[v * 3 + 2]});
        mesh->mVertices[v] = aiVector3D(float(p.x), float(p.y), float(p.z));  // .3ds is z-up like our world
        if (mesh->mTextureCoords[0]) mesh->mTextureCoords[0][v] = aiVector3D(source.uvs[v * 2], source.uvs[v * 2 + 1], 0);
      }
      mesh->mNumFaces = static_cast<unsigned>(source.indices.size() / 3);
      mesh->mFaces = new aiFace[mesh->mNumFaces];
      for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices = new unsigned[3]{source.indices[f * 3], source.indices[f * 3 + 1], source.indices[f * 3 + 2]};
      }
      meshes.push_back(mesh);
    }
  }
  scene.mNumMeshes = static_cast<unsigned>(meshes.size());
  scene.mMeshes = new aiMesh*[meshes.size()];
  std::copy(meshes.begin(), meshes.end(), scene.mMeshes);

  const size_t materialCount = model.materials.empty() ? 1 : model.materials.size();
  scene.mNumMaterials = static_cast<unsigned>(materialCount);
  scene.mMaterials = new aiMaterial*[materialCount];
  for (size_t m = 0; m < materialCount; ++m) {
    auto* material = new aiMaterial;
    aiColor3D diffuse(1, 1, 1);
    float shininess = 30, strength = 0.8f;
    aiString name("default");
    if (!model.materials.empty()) {
      const MaterialRecord& r = model.materials[m].record;
      diffuse = aiColor3D(r.fColor[0], r.fColor[1], r.fColor[2]);
      shininess = r.fGloss;
      strength = r.fSpecular / 100;
      name = aiString(model.materials[m].name);
    }
    material->AddProperty(&name, AI_MATKEY_NAME);
    material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    material->AddProperty(&shininess, 1, AI_MATKEY_SHININESS);
    material->AddProperty(&strength, 1, AI_MATKEY_SHININESS_STRENGTH);
    scene.mMaterials[m] = material;
  }

  scene.mRootNode = new aiNode("root");
  scene.mRootNode->mNumMeshes = scene.mNumMeshes;
  scene.mRootNode->mMeshes = new unsigned[scene.mNumMeshes];
  for (unsigned i = 0; i < scene.mNumMeshes; ++i) scene.mRootNode->mMeshes[i] = i;

  Assimp::Exporter exporter;
  if (exporter.Export(&scene, "3ds", path) != AI_SUCCESS) {
    error = exporter.GetErrorString();
    return false;
  }
  return true;
}

}  // namespace scxc
